// Marks the root of a roadside item that is copied at regular intervals (posts, lamps, signs).
// The interval comes from the nearest RacetrackSpacingGroup at or above it.
#pragma once

#include "engine/core/component.h"

namespace game {

class RacetrackSpaced : public eng::Behaviour {
  ENG_COMPONENT(RacetrackSpaced)
 public:
  RacetrackSpaced() = default;
  RacetrackSpaced(const RacetrackSpaced&) = default;

  /// Each placed item stands upright (its up axis along the track's up), whatever the road's pitch.
  bool IsVertical = false;
  /// Degrees: an item is placed only where the road's absolute bank is at most this.
  float MaxZAngle = 90.0f;
  /// Degrees: an item is placed only where the road's absolute pitch is at most this.
  float MaxXAngle = 90.0f;
  /// The item's sideways position follows the road's widening.
  bool ApplyWidening = false;
};

}  // namespace game
