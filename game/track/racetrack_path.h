// The road sampled into short segments of equal length, generated from a track's curves.
// A path never changes once built; a changed track builds a new one.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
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
  /// The same path, reusing what `previous` (the path of the same track before an edit) already
  /// worked out: a curve whose inputs and start are unchanged keeps its segments, one that only
  /// starts elsewhere or turned (an unchanged arc after the edited curve) has its segments turned
  /// and moved with it. Equal to a fresh generation within float rounding, with the same shape
  /// hashes.
  RacetrackPath(const std::vector<RacetrackCurve*>& curves, const RacetrackPathParams& params,
                const RacetrackPath* previous);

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
  struct Generator;
  // The generator's running values between two curves.
  struct State {
    eng::Vector3 pos{0.0f};
    eng::Vector3 dir{0.0f};
    RacetrackWidening widening;
    eng::Vector3 segPosDelta{0.0f};
    eng::Vector3 dirDelta{0.0f};
    RacetrackWidening extensionDelta;
  };
  // Everything of a curve that its segments depend on, besides the state it starts from.
  struct CurveInputs {
    RacetrackCurveType Type = RacetrackCurveType::Arc;
    float Length = 0.0f;  // arcs
    eng::Vector3 Angles{0.0f};
    RacetrackWidening Widening;
    eng::Vector3 EndPosition{0.0f};  // Beziers, with the two control distances
    float StartControlPtDist = 0.0f;
    float EndControlPtDist = 0.0f;
    float Banks[4] = {};
  };
  struct CurveSpan {
    eng::Handle<RacetrackCurve> Curve;
    CurveInputs Inputs;
    State Enter, Exit;
    size_t First = 0, Count = 0;  // its segments
    float Length = 0.0f;          // what the curve was given to read back
    eng::Vector3 EndPosition{0.0f};
  };

  static void KeepShapeHash(RacetrackSegment& dst, const RacetrackSegment& src) {
    dst._shapeHash.Mul = src._shapeHash.Mul;
    dst._shapeHash.Add = src._shapeHash.Add;
    dst._shapeHash.Known = src._shapeHash.Known;
  }
  static void ForgetShapeHash(RacetrackSegment& seg) { seg._shapeHash.Known = false; }

  RacetrackPathParams _params;
  std::vector<RacetrackSegmentPtr> _segments;
  // What each curve was generated from and into, for the next path of the same track.
  std::vector<CurveSpan> _spans;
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
