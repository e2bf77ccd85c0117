// On the root of every produced template copy: what it was made from, so that an update can
// recognise, compare and reuse it, and a rebuild can delete it.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/track_mesh/racetrack_mesh_template.h"

namespace game {

class RacetrackTemplateCopy : public eng::Behaviour {
  ENG_COMPONENT(RacetrackTemplateCopy)
 public:
  RacetrackTemplateCopy() = default;
  RacetrackTemplateCopy(const RacetrackTemplateCopy&) = default;

  eng::Handle<RacetrackMeshTemplate> Template;
  std::int32_t ParamHash = 0;          // shape, scale and face flags of its warped meshes
  std::int32_t SpacingGroupsHash = 0;  // spacing and phase of its spaced items
};

/// On every produced spaced item: the slot of the group that placed it.
class RacetrackSpacedCopy : public eng::Behaviour {
  ENG_COMPONENT(RacetrackSpacedCopy)
 public:
  RacetrackSpacedCopy() = default;
  RacetrackSpacedCopy(const RacetrackSpacedCopy&) = default;

  int SpacingGroupIndex = 0;
};

}  // namespace game
