// How far the road is pushed outward on each side (track units).
#pragma once

#include "game/track/hasher.h"

namespace game {

struct RacetrackWidening {
  float Left = 0.0f;
  float Right = 0.0f;

  static const RacetrackWidening zero;

  RacetrackWidening operator+(RacetrackWidening o) const {
    return {Left + o.Left, Right + o.Right};
  }
  RacetrackWidening operator-(RacetrackWidening o) const {
    return {Left - o.Left, Right - o.Right};
  }
  RacetrackWidening operator*(float f) const { return {Left * f, Right * f}; }
  RacetrackWidening operator/(float f) const { return {Left / f, Right / f}; }
  RacetrackWidening& operator+=(RacetrackWidening o) { return *this = *this + o; }
  bool operator==(const RacetrackWidening&) const = default;

  /// Mixes RoundedFloat(Left), then RoundedFloat(Right).
  Hasher& CalcHash(Hasher& hash) const { return hash.RoundedFloat(Left).RoundedFloat(Right); }
};

inline constexpr RacetrackWidening RacetrackWidening::zero{0.0f, 0.0f};

}  // namespace game
