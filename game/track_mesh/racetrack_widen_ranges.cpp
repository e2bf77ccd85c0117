#include "game/track_mesh/racetrack_widen_ranges.h"

#include <algorithm>

namespace game {

const RacetrackWidenRanges::Range RacetrackWidenRanges::Range::zero{};
const RacetrackWidenRanges::Ranges RacetrackWidenRanges::Ranges::zero{};

float RacetrackWidenRanges::Range::Limited(float a) const {
  // Narrowing stops at MinWidth; a zone already no wider than that does not narrow at all.
  float w = X1 - X0;
  return std::max(a, std::min(w, MinWidth) - w);
}

float RacetrackWidenRanges::Range::AdjustLeft(float x, float a) const {
  if (x >= X1) return x;
  float limited = Limited(a);
  if (x <= X0) return x - limited;
  float w = X1 - X0;
  return X1 - (w + limited) / w * (X1 - x);
}

float RacetrackWidenRanges::Range::AdjustRight(float x, float a) const {
  if (x <= X0) return x;
  float limited = Limited(a);
  if (x >= X1) return x + limited;
  float w = X1 - X0;
  return X0 + (w + limited) / w * (x - X0);
}

float RacetrackWidenRanges::Range::TransformX(float x, const eng::Matrix4x4& m) {
  return (m * eng::Vector4(x, 0.0f, 0.0f, 1.0f)).x;
}

float RacetrackWidenRanges::Range::TransformWidth(float w, const eng::Matrix4x4& m) {
  return (m * eng::Vector4(w, 0.0f, 0.0f, 0.0f)).x;
}

RacetrackWidenRanges::Range RacetrackWidenRanges::Range::Transform(const eng::Matrix4x4& m) const {
  return {TransformX(X0, m), TransformX(X1, m), TransformWidth(MinWidth, m)};
}

}  // namespace game
