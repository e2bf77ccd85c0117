// Stepping a spacing series along the path in whole periods.
#pragma once

#include <cmath>

namespace game::detail {

/// Adds whole periods to `offset` while offset + before < limit. Far jumps are taken in one
/// multiplication so a huge distance over a short period cannot stall, and a period lost in
/// the float precision of the distance stops the walk.
inline void AdvanceSeries(float& offset, float before, float spacing, float limit) {
  for (int steps = 0; offset + before < limit; ++steps) {
    if (steps == (1 << 16)) {
      double k = std::floor((static_cast<double>(limit) - before - offset) / spacing);
      if (k > 1.0) offset = static_cast<float>(offset + k * spacing);
    }
    float next = offset + spacing;
    if (!(next > offset)) return;
    offset = next;
  }
}

}  // namespace game::detail
