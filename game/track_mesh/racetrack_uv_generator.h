// Gives a road mesh texture coordinates that run along the whole track: V is the distance along
// the path and U the widened sideways position, so a texture neither jumps at copy seams nor
// stretches where the road widens. Sits on an object with a MeshFilter and a MeshRenderer.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/track/racetrack_enums.h"

namespace eng {
class Material;
class Mesh;
}  // namespace eng

namespace game {

class RacetrackUVGenerator : public eng::Behaviour {
  ENG_COMPONENT(RacetrackUVGenerator)
 public:
  RacetrackUVGenerator() = default;
  RacetrackUVGenerator(const RacetrackUVGenerator&) = default;

  /// Submeshes drawn with one of these (the very same material objects) on the object's
  /// renderer may receive coordinates.
  std::vector<std::shared_ptr<eng::Material>> Materials;
  RacetrackUVGenerationSide Side = RacetrackUVGenerationSide::Top;
  float MaxAngle = 30.0f;           // degrees from straight up (or down) a face may lean
  eng::Vector2 Scale{1.0f, 1.0f};   // distance per texture repeat along U and V
  eng::Vector2 Offset{0.0f, 0.0f};  // added after scaling
  float Rotation = 0.0f;            // degrees, turns (sideways, along-path) before scaling

  /// The submesh indices this generator serves on its object's renderer: first positions of its
  /// materials there, without repeats. Empty without a renderer.
  std::vector<int> SubmeshIndices() const;

  /// Which generator claims each vertex of `mesh`: claims[i] is an index into `generators` or
  /// -1. `t` holds the vertices in template space (one per vertex). The later generator wins a
  /// shared vertex. Triangles that reach outside `t` are ignored. True when any vertex is claimed.
  static bool AssignVertices(const eng::Mesh& mesh, std::span<const eng::Vector3> t,
                             std::span<RacetrackUVGenerator* const> generators,
                             std::vector<int>& claims);
};

}  // namespace game
