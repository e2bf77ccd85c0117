/*
 * Maps stretch zones through a matrix along X alone, dropping whatever the matrix sends to Y or Z.
 */
#include "game/track_mesh/racetrack_widen_ranges.h"

namespace game {

const RacetrackWidenRanges::Range RacetrackWidenRanges::Range::zero{};
const RacetrackWidenRanges::Ranges RacetrackWidenRanges::Ranges::zero{};

float RacetrackWidenRanges::Range::TransformX(float x, const eng::Matrix4x4& m) {
  return (m * eng::Vector4(x, 0.0f, 0.0f, 1.0f)).x;
}

// With w = 0 translation is left out: moving a zone by 5 shifts its ends, not its width.
float RacetrackWidenRanges::Range::TransformWidth(float w, const eng::Matrix4x4& m) {
  return (m * eng::Vector4(w, 0.0f, 0.0f, 0.0f)).x;
}

RacetrackWidenRanges::Range RacetrackWidenRanges::Range::Transform(const eng::Matrix4x4& m) const {
  return {TransformX(X0, m), TransformX(X1, m), TransformWidth(MinWidth, m)};
}

}  // namespace game
