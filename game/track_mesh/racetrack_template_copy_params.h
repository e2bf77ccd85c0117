// One planned template copy: which template goes where along the path, how it is scaled, which
// of its end faces go, and the spacing series as they stood when it was planned.
#pragma once

#include <cstdint>
#include <memory>

#include "game/track/hasher.h"
#include "game/track/racetrack_path.h"
#include "game/track_mesh/racetrack_mesh_info_cache.h"
#include "game/track_mesh/racetrack_spacing_group_state.h"

namespace game {

class RacetrackCurve;
class RacetrackMeshTemplate;

class RacetrackTemplateCopyParams {
 public:
  RacetrackCurve* Curve = nullptr;            // its object becomes the copy's parent
  RacetrackMeshTemplate* Template = nullptr;  // the template to copy
  std::shared_ptr<const RacetrackMeshInfoCache::TemplateInfo> TemplateInfo;  // its measurement
  RacetrackPathSection PathSection;                // [StartZ, EndZ) of the path the copy covers
  RacetrackSpacingGroupStates SpacingGroupStates;  // the planner's series when this was planned
  bool RemoveStartFaces = false;
  bool RemoveEndFaces = false;
  float ZScale = 1.0f;  // path distance per template Z unit

  /// Mixes the scale, the face flags and the section's shape (not its place or heading) into
  /// `hash` and returns its value: equal values mean interchangeable warped meshes.
  std::int32_t CalcHash(Hasher& hash) const;
  /// Mixes the spacing and the phase of every series relative to the copy's start.
  std::int32_t CalcSpacingGroupsHash(Hasher& hash) const;
};

}  // namespace game
