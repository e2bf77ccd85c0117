// Marks a piece of road mesh with the curves it covers, so the progress tracker can tell
// which curve a car drives over.
#pragma once

#include "engine/core/component.h"

namespace game {

class RacetrackSurface : public eng::Behaviour {
  ENG_COMPONENT(RacetrackSurface)
 public:
  RacetrackSurface() = default;
  RacetrackSurface(const RacetrackSurface&) = default;

  int StartCurveIndex = 0;  // first curve covered, inclusive
  int EndCurveIndex = 0;    // last curve covered, inclusive

  bool ContainsCurveIndex(int index) const {
    return StartCurveIndex <= index && index <= EndCurveIndex;
  }
};

}  // namespace game
