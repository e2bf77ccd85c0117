// How a template stretches when the road is widened: one stretch zone on the left and one on
// the right, across the component object's local X. Points outside a zone move rigidly, points
// inside are stretched; a zone is never narrowed below its MinWidth.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/track/racetrack_widening.h"

namespace game {

class RacetrackWidenRanges : public eng::Behaviour {
  ENG_COMPONENT(RacetrackWidenRanges)
 public:
  struct Range {
    float X0 = 0.0f;        // outer-left end (the smaller X)
    float X1 = 0.0f;        // the other end
    float MinWidth = 0.0f;  // never narrowed below this width

    Range() = default;
    Range(float x0, float x1, float minWidth) : X0(x0), X1(x1), MinWidth(minWidth) {}
    static const Range zero;

    /// x after pushing the zone's left end out by `adjustment` (X1 stays put).
    float AdjustLeft(float x, float adjustment) const {
      if (x >= X1) return x;
      float limited = Limited(adjustment);
      if (x <= X0) return x - limited;
      float w = X1 - X0;
      return X1 - (w + limited) / w * (X1 - x);
    }
    /// x after pushing the zone's right end out by `adjustment` (X0 stays put).
    float AdjustRight(float x, float adjustment) const {
      if (x <= X0) return x;
      float limited = Limited(adjustment);
      if (x >= X1) return x + limited;
      float w = X1 - X0;
      return X0 + (w + limited) / w * (x - X0);
    }
    /// The zone's ends mapped as points on local X, its width as a direction along it.
    Range Transform(const eng::Matrix4x4& m) const;
    static float TransformX(float x, const eng::Matrix4x4& m);
    static float TransformWidth(float w, const eng::Matrix4x4& m);

   private:
    // Narrowing stops at MinWidth; a zone already no wider than that does not narrow at all.
    float Limited(float a) const {
      float w = X1 - X0;
      float floor = (MinWidth < w ? MinWidth : w) - w;  // std::min and std::max, inline
      return a < floor ? floor : a;
    }
  };

  struct Ranges {
    Range Left;
    Range Right;
    static const Ranges zero;  // what a template without RacetrackWidenRanges uses

    /// Left adjustment first, then the right one on its result.
    float Apply(float x, RacetrackWidening widening) const {
      return Right.AdjustRight(Left.AdjustLeft(x, widening.Left), widening.Right);
    }
    Ranges Transform(const eng::Matrix4x4& m) const {
      return {Left.Transform(m), Right.Transform(m)};
    }
  };

  RacetrackWidenRanges() = default;
  RacetrackWidenRanges(const RacetrackWidenRanges&) = default;

  Range Left;
  Range Right;
  float Y = 0.0f;  // stored with the template; the builder does not use it

  /// Copies of Left and Right, in the component's local X.
  Ranges GetRanges() const { return {Left, Right}; }
};

}  // namespace game
