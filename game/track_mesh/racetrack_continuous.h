// Marks the root of a template subtree whose meshes are bent continuously along the road
// (surface, rails, walls).
#pragma once

#include "engine/core/component.h"

namespace game {

class RacetrackContinuous : public eng::Behaviour {
  ENG_COMPONENT(RacetrackContinuous)
 public:
  RacetrackContinuous() = default;
  RacetrackContinuous(const RacetrackContinuous&) = default;

  /// Stored with the template; the builder decides internal faces per copy instead.
  bool RemoveInternalFaces = true;
  /// Template-Z tolerance within which a face counts as lying on the start or end plane.
  float InternalFaceZThreshold = 0.001f;
};

}  // namespace game
