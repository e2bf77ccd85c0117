// [Widening] of RacetrackBuilder: which widen ranges govern a mesh or a spaced item.
#include "engine/core/game_object.h"
#include "game/track/racetrack_util.h"
#include "game/track_mesh/racetrack_builder.h"
#include "game/track_mesh/racetrack_mesh_template.h"

namespace game {

RacetrackBuilder::Ranges RacetrackBuilder::GetWidenRangeForSubtree(
    const RacetrackMeshTemplate& meshTemplate, const eng::Component& subtree) {
  auto* found = RacetrackUtil::FindEffectiveComponent<RacetrackWidenRanges>(
      subtree.gameObject(), meshTemplate.gameObject());
  if (!found) return Ranges::zero;
  return found->GetRanges().Transform(meshTemplate.GetTemplateFromSubtreeMatrix(*found));
}

RacetrackBuilder::Ranges RacetrackBuilder::GetWidenRangeForMesh(
    const RacetrackMeshTemplate& meshTemplate, const eng::Component& subtree,
    const eng::GameObject& subtreeCopy, const eng::Component& mesh, const Ranges* subtreeRanges) {
  auto* found =
      RacetrackUtil::FindEffectiveComponent<RacetrackWidenRanges>(mesh.gameObject(), &subtreeCopy);
  if (!found) return subtreeRanges ? *subtreeRanges : GetWidenRangeForSubtree(meshTemplate, subtree);
  // The clone's inner poses equal the template subtree's, so this maps into template space.
  return found->GetRanges().Transform(
      meshTemplate.GetTemplateFromSubtreeMatrix(subtree) *
      RacetrackUtil::GetAncestorFromDescendentMatrix(subtreeCopy, *found->gameObject()));
}

}  // namespace game
