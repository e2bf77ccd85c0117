// The road sampled into short segments of equal length, generated from a track's curves.
// A path never changes once built; a changed track builds a new one.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "game/track/racetrack_enums.h"
#include "game/track/racetrack_segment.h"
#include "game/track/racetrack_widening.h"

namespace eng {
class Transform;
}

namespace game {

class RacetrackCurve;

struct RacetrackPathParams {
  eng::Matrix4x4 Transform{1.0f};  // the track's local-to-world matrix
  float SegmentLength = 0.25f;     // length of one segment, > 0
  Racetrack1DInterpolationType BankAngleInterpolation = Racetrack1DInterpolationType::Linear;
  eng::Vector3 StartCurveAngles{0.0f};  // pitch, yaw, bank at the start, degrees
  RacetrackWidening StartCurveWidening;
  RacetrackMeshOverrunOption Overrun = RacetrackMeshOverrunOption::Extrapolate;
  float LoopYOffset = -0.001f;  // height added to segments read past the end of a loop
};

class RacetrackPath {
 public:
  /// An arc is cut into at most this many segments (250 km at the default length); beyond
  /// that float steps of the segment length stop advancing and memory runs out first.
  static constexpr double MaxArcSegments = 1000000;

  /// Generates the segments at once. Writes every Arc curve's EndPosition and every Bezier
  /// curve's Length. Throws std::invalid_argument when the segment length is not above 0, and
  /// std::length_error when an arc needs more than MaxArcSegments.
  RacetrackPath(const std::vector<RacetrackCurve*>& curves, const RacetrackPathParams& params);

  /// Every segment, the closing one last. Stored segments are shared, never changed.
  const std::vector<RacetrackSegmentPtr>& Segments() const { return _segments; }
  const RacetrackPathParams& Params() const { return _params; }

  /// Segment i; before the start the first one; past the end a new segment following the
  /// overrun option. Throws std::out_of_range when there is nothing to return.
  RacetrackSegmentPtr GetSegment(int i) const;
  /// GetSegment(floor(z / SegmentLength)).
  RacetrackSegmentPtr GetSegmentAtZ(float z) const;
  /// The segment at distance z, and z less that segment's start distance.
  RacetrackSegmentPtr GetSegmentAndOffset(float z, float& zOffset) const;
  /// Puts `dst` at the start of `seg` in world space, heading along the road but kept level.
  void GetSegmentTransform(const RacetrackSegment& seg, eng::Transform& dst) const;
  /// SegmentLength times the number of segments, the closing one included.
  float TotalLength() const;

  /// floor(z / SegmentLength) as an index, saturated to the int range (NaN gives 0).
  int SegmentIndexAtZ(float z) const;

 private:
  RacetrackPathParams _params;
  std::vector<RacetrackSegmentPtr> _segments;
};

/// The stretch of road [StartZ, EndZ) of one path that one mesh copy covers.
struct RacetrackPathSection {
  std::shared_ptr<const RacetrackPath> Path;
  float StartZ = 0.0f;
  float EndZ = 0.0f;

  /// Mixes the section's length, its segment count and the shape of each of its segments.
  Hasher& CalcHash(Hasher& hash) const;
};

}  // namespace game
