#include "game/track/racetrack_path.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/transform.h"
#include "game/track/bezier.h"
#include "game/track/curve_1d.h"
#include "game/track/racetrack_curve.h"
#include "game/track/racetrack_util.h"

namespace game {

using eng::Vector3;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// Shortest text of a float, for messages.
std::string Num(float v) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

struct Generator {
  const RacetrackPathParams& params;
  std::vector<std::shared_ptr<RacetrackSegment>>& out;
  float s = params.SegmentLength;

  Vector3 pos{0.0f};
  Vector3 dir = params.StartCurveAngles;
  RacetrackWidening widening = params.StartCurveWidening;
  Vector3 segPosDelta{0.0f};
  Vector3 dirDelta{0.0f};
  RacetrackWidening extensionDelta = RacetrackWidening::zero;
  Vector3 posDelta{0.0f, 0.0f, s};

  void Emit(Vector3 position, Vector3 positionDelta, Vector3 direction, Vector3 directionDelta,
            RacetrackCurve* curve) {
    auto seg = std::make_shared<RacetrackSegment>();
    seg->Position = position;
    seg->PositionDelta = positionDelta;
    seg->Direction = direction;
    seg->DirectionDelta = directionDelta;
    seg->Widening = widening;
    seg->WideningDelta = extensionDelta;
    seg->Length = s;
    seg->Curve = curve;
    out.push_back(std::move(seg));
  }

  void Arc(RacetrackCurve& curve, int index, const ICurve1D& bank) {
    float L = curve.Length;
    if (L == 0.0f) {
      dirDelta = Vector3(0.0f);
      extensionDelta = RacetrackWidening::zero;
    } else {
      dirDelta = Vector3(RacetrackUtil::LocalAngle(curve.Angles.x - dir.x) / L * s,
                         curve.Angles.y / L * s, 0.0f);
      extensionDelta = (curve.Widening - widening) / L * s;
    }
    if (static_cast<double>(L) / s > RacetrackPath::MaxArcSegments)
      throw std::length_error("Racetrack curve " + std::to_string(index) + " (length " + Num(L) +
                              ") needs more than " +
                              std::to_string(static_cast<long>(RacetrackPath::MaxArcSegments)) +
                              " segments of length " + Num(s));
    for (float d = 0.0f; d < L; d += s) {
      segPosDelta = eng::Euler(dir) * posDelta;
      dir.z = bank.GetPt(d / L);
      Emit(pos, segPosDelta, dir, dirDelta, &curve);
      pos += segPosDelta;
      dir += dirDelta;
      widening += extensionDelta;
    }
    curve.EndPosition = pos;
    dir.z = curve.Angles.z;
  }

  void BezierCurve(RacetrackCurve& curve, Vector3 endDir, const ICurve1D& bank) {
    Vector3 a = eng::Euler(dir) * eng::vec3::forward;
    Vector3 b = eng::Euler(endDir) * eng::vec3::forward;
    float m = eng::Magnitude(curve.EndPosition - pos);
    Bezier bezier(pos, pos + a * m * curve.StartControlPtDist,
                  curve.EndPosition - b * m * curve.EndControlPtDist, curve.EndPosition);
    std::vector<float> ts = bezier.BuildDistanceLookup(0.0001f, s);
    curve.Length = s * static_cast<float>(ts.size());
    extensionDelta = (curve.Widening - widening) / curve.Length * s;
    for (float t : ts) {
      pos = bezier.GetPt(t);
      segPosDelta = bezier.GetTangent(t) * s;
      dir.y = std::atan2(segPosDelta.x, segPosDelta.z) * kDegreesPerRadian;
      dir.x = -std::atan2(segPosDelta.y, std::sqrt(segPosDelta.x * segPosDelta.x +
                                                   segPosDelta.z * segPosDelta.z)) *
              kDegreesPerRadian;
      dir.z = bank.GetPt(t);
      Emit(pos, segPosDelta, dir, Vector3(0.0f), &curve);
      widening += extensionDelta;
    }
    dir = endDir;
    pos = bezier.GetPt(1.0f);
  }

  void Run(const std::vector<RacetrackCurve*>& curves) {
    const int n = static_cast<int>(curves.size());
    // Banks of the neighbouring curves; the start's bank stands in before the first and after the
    // last.
    auto bankOf = [&](int i) {
      return i < 0 || i >= n ? params.StartCurveAngles.z : curves[i]->Angles.z;
    };
    for (int i = 0; i < n; ++i) {
      RacetrackCurve& curve = *curves[i];
      Vector3 endDir(curve.Angles.x, dir.y + curve.Angles.y, curve.Angles.z);
      std::array<float, 4> z{bankOf(i - 2), bankOf(i - 1), curve.Angles.z, bankOf(i + 1)};
      auto bank = Curve1DUtils::GetCurve1D(z, params.BankAngleInterpolation);
      if (curve.Type == RacetrackCurveType::Arc)
        Arc(curve, i, *bank);
      else if (curve.Type == RacetrackCurveType::Bezier)
        BezierCurve(curve, endDir, *bank);
    }
    // The closing segment marks the end of the road and gives the last real one a successor.
    Emit(pos, segPosDelta, dir, dirDelta, n > 0 ? curves.back() : nullptr);
  }
};

}  // namespace

RacetrackPath::RacetrackPath(const std::vector<RacetrackCurve*>& curves,
                             const RacetrackPathParams& params)
    : _params(params) {
  if (!(params.SegmentLength > 0.0f) || !std::isfinite(params.SegmentLength))
    throw std::invalid_argument("Racetrack segment length must be greater than 0 (got " +
                                Num(params.SegmentLength) + ")");
  std::vector<std::shared_ptr<RacetrackSegment>> segments;
  Generator gen{_params, segments};
  gen.Run(curves);

  // Deltas to the next stored segment, so consecutive segments meet exactly.
  for (size_t k = 0; k + 1 < segments.size(); ++k) {
    RacetrackSegment& seg = *segments[k];
    const RacetrackSegment& next = *segments[k + 1];
    seg.PositionDelta = next.Position - seg.Position;
    Vector3 d = next.Direction - seg.Direction;
    seg.DirectionDelta = Vector3(RacetrackUtil::LocalAngle(d.x), RacetrackUtil::LocalAngle(d.y),
                                 RacetrackUtil::LocalAngle(d.z));
  }
  _segments.assign(segments.begin(), segments.end());
}

RacetrackSegmentPtr RacetrackPath::GetSegment(int i) const {
  const int n = static_cast<int>(_segments.size());
  if (i < 0) {
    if (n == 0) throw std::out_of_range("Racetrack path has no segments");
    return _segments.front();
  }
  if (i < n) return _segments[i];
  const RacetrackSegment& last = *_segments.back();
  switch (_params.Overrun) {
    case RacetrackMeshOverrunOption::Loop: {
      // The closing segment is the start of a closed track again, so a lap is n - 1 segments.
      if (n < 2)
        throw std::out_of_range("Racetrack path of " + std::to_string(n) +
                                " segment cannot loop past its end (index " + std::to_string(i) +
                                ")");
      auto seg = std::make_shared<RacetrackSegment>(*_segments[i % (n - 1)]);
      seg->Position.y += _params.LoopYOffset;
      seg->Curve = last.Curve;
      return seg;
    }
    case RacetrackMeshOverrunOption::Extrapolate: {
      auto seg = std::make_shared<RacetrackSegment>(last);
      float ahead = last.Length * static_cast<float>(i - n + 1);
      seg->Position = last.Position + eng::Euler(last.Direction) * Vector3(0.0f, 0.0f, ahead);
      seg->DirectionDelta = Vector3(0.0f);
      seg->WideningDelta = RacetrackWidening::zero;
      return seg;
    }
  }
  throw std::out_of_range("Racetrack path overrun option " +
                          std::to_string(static_cast<int>(_params.Overrun)) + " is not known");
}

int RacetrackPath::SegmentIndexAtZ(float z) const {
  double k = std::floor(static_cast<double>(z / _params.SegmentLength));
  if (std::isnan(k)) return 0;
  if (k <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  if (k >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(k);
}

RacetrackSegmentPtr RacetrackPath::GetSegmentAtZ(float z) const {
  return GetSegment(SegmentIndexAtZ(z));
}

RacetrackSegmentPtr RacetrackPath::GetSegmentAndOffset(float z, float& zOffset) const {
  int k = SegmentIndexAtZ(z);
  zOffset = z - _params.SegmentLength * static_cast<float>(k);
  return GetSegment(k);
}

void RacetrackPath::GetSegmentTransform(const RacetrackSegment& seg, eng::Transform& dst) const {
  eng::Matrix4x4 m = seg.GetSegmentToTrack(0.0f);
  Vector3 p = eng::MultiplyPoint3x4(m, Vector3(0.0f));
  Vector3 f = eng::MultiplyVector(m, eng::vec3::forward);
  Vector3 worldPos = eng::MultiplyPoint3x4(_params.Transform, p);
  Vector3 heading = eng::MultiplyVector(_params.Transform, Vector3(f.x, 0.0f, f.z));
  dst.SetPositionAndRotation(worldPos, eng::LookRotation(heading, eng::vec3::up));
}

float RacetrackPath::TotalLength() const {
  return _params.SegmentLength * static_cast<float>(_segments.size());
}

Hasher& RacetrackPathSection::CalcHash(Hasher& hash) const {
  std::int64_t a = Path->SegmentIndexAtZ(StartZ);
  std::int64_t b = Path->SegmentIndexAtZ(EndZ);
  hash.RoundedFloat(EndZ - StartZ).Int(static_cast<std::int32_t>(b - a));
  for (std::int64_t k = a; k < b; ++k) Path->GetSegment(static_cast<int>(k))->CalcHash(hash);
  return hash;
}

}  // namespace game
