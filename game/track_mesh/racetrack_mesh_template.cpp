/*
 * Builds the matrices that carry object space into template space; the subtree form forwards to
 * the object form, so both apply the root's scale alike.
 */
#include "game/track_mesh/racetrack_mesh_template.h"

#include <glm/gtc/matrix_transform.hpp>

#include "game/track/racetrack_util.h"

namespace game {

eng::Matrix4x4 RacetrackMeshTemplate::GetTemplateFromObjectMatrix(
    const eng::GameObject& object) const {
  eng::Vector3 rootScale = eng::GetLossyScale(transform()->localToWorldMatrix());
  // The right-hand factor applies first: a point at z 3 in the root's space ends at z 6 under a
  // root scale of 2.
  return glm::scale(eng::Matrix4x4(1.0f), rootScale) *
         RacetrackUtil::GetAncestorFromDescendentMatrix(*gameObject(), object);
}

eng::Matrix4x4 RacetrackMeshTemplate::GetTemplateFromSubtreeMatrix(
    const eng::Component& subtree) const {
  return GetTemplateFromObjectMatrix(*subtree.gameObject());
}

}  // namespace game
