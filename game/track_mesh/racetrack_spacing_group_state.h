// One spacing-group series while copies are planned: where its current interval starts and
// how long its intervals are.
#pragma once

#include <array>

namespace game {

struct RacetrackSpacingGroupState {
  bool IsActive = false;  // the current template has a usable group in this slot
  float ZOffset = 0.0f;   // path distance where the current interval starts
  float SpacingBefore = 0.0f;
  float SpacingAfter = 0.0f;

  /// The period of the series.
  float Spacing() const { return SpacingBefore + SpacingAfter; }
  RacetrackSpacingGroupState Clone() const { return *this; }
};

inline constexpr int MaxSpacingGroups = 16;
using RacetrackSpacingGroupStates = std::array<RacetrackSpacingGroupState, MaxSpacingGroups>;

}  // namespace game
