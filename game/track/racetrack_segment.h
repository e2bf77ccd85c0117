// One short straight piece of road: where it starts, which way it points, how wide it is,
// and how these change up to the next segment. All in track space.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "game/track/hasher.h"
#include "game/track/racetrack_widening.h"

namespace game {

class RacetrackCurve;

class RacetrackSegment {
 public:
  eng::Vector3 Position{0.0f};        // start of the segment
  eng::Vector3 PositionDelta{0.0f};   // from this start to the next segment's start
  eng::Vector3 Direction{0.0f};       // Euler degrees: pitch, yaw, bank
  eng::Vector3 DirectionDelta{0.0f};  // change up to the next segment, each in (-180, 180]
  RacetrackWidening Widening;         // at the start
  RacetrackWidening WideningDelta;    // change over this segment
  float Length = 0.0f;                // always the path's segment length
  eng::Handle<RacetrackCurve> Curve;  // the curve it belongs to, or none

  /// Maps a point of a straight template whose z is `segZ` (from this segment's start) onto the
  /// bent road: position and orientation interpolated linearly inside the segment.
  eng::Matrix4x4 GetSegmentToTrack(float segZ) const;
  /// Widening + WideningDelta * (segZ / Length).
  RacetrackWidening GetWidening(float segZ) const;
  /// Mixes the shape (not the place or heading): Length, pitch, bank, DirectionDelta, widenings.
  Hasher& CalcHash(Hasher& hash) const;

 private:
  friend class RacetrackPath;

  // CalcHash as one hasher step, worked out on first use (stored segments are hashed by every
  // update of the builder). A copy works it out afresh: copies are made to change fields.
  struct ShapeHash {
    std::uint32_t Mul = 0;
    std::uint32_t Add = 0;
    bool Known = false;
    ShapeHash() = default;
    ShapeHash(const ShapeHash&) {}
    ShapeHash& operator=(const ShapeHash&) {
      Known = false;
      return *this;
    }
  };
  mutable ShapeHash _shapeHash;
};

/// Segments are shared: the path's own ones stay valid as long as someone holds them.
using RacetrackSegmentPtr = std::shared_ptr<const RacetrackSegment>;

}  // namespace game
