/*
 * Turns a list of curves into a row of road segments and answers lookups by index or by distance
 * along that row. A running state of position, direction and widening passes from curve to curve;
 * each curve is shared from a previous path, turned from it, or generated anew, and a final pass
 * then joins neighbouring segments. Generation also writes results back into the curves: an arc's
 * end position and a Bezier's length. Lookups past the last segment follow the overrun option, and
 * section hashes go through the same lookups.
 */
#include "game/track/racetrack_path.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>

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

// Compares raw bytes, so 0.0 and -0.0 differ while a NaN matches the same NaN pattern. Reuse of
// previous segments rests on this strictness.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Works on one path while its constructor runs: Run fills out and spans, then FixDeltas links the
// result. The vectors writable, previousIndex and turned run parallel to out, so whatever appends
// a segment must append to all four.
struct RacetrackPath::Generator {
  const RacetrackPathParams& params;
  const RacetrackPath* previous;
  std::vector<RacetrackSegmentPtr>& out;
  std::vector<CurveSpan>& spans;
  float s = params.SegmentLength;

  State st{Vector3(0.0f), params.StartCurveAngles, params.StartCurveWidening, Vector3(0.0f),
           Vector3(0.0f), RacetrackWidening::zero};
  Vector3 posDelta{0.0f, 0.0f, s};

  // Per stored segment: writable while this path is being made (null when shared with the
  // previous path), and its index in the previous path (-1 when generated here).
  std::vector<RacetrackSegment*> writable{};
  std::vector<std::int64_t> previousIndex{};
  std::vector<bool> turned{};  // turned and moved from the previous path's segment

  // The segments of the curve being generated; stored together once it is done.
  std::vector<RacetrackSegment> pending{};
  std::unordered_map<const RacetrackCurve*, size_t> previousSpanOf{};
  bool previousMapped = false;

  void Emit(Vector3 position, Vector3 positionDelta, Vector3 direction, Vector3 directionDelta,
            RacetrackCurve* curve) {
    RacetrackSegment& seg = pending.emplace_back();
    seg.Position = position;
    seg.PositionDelta = positionDelta;
    seg.Direction = direction;
    seg.DirectionDelta = directionDelta;
    seg.Widening = st.widening;
    seg.WideningDelta = st.extensionDelta;
    seg.Length = s;
    seg.Curve = curve;
  }

  // Moves the pending segments into one shared block.
  void Store(std::int64_t firstPreviousIndex = -1, bool isTurned = false) {
    if (pending.empty()) return;
    // Each pointer stored below shares ownership of this block, so a later path can keep these
    // segments after this path is gone.
    auto block = std::make_shared<std::vector<RacetrackSegment>>(std::move(pending));
    pending = {};
    for (size_t k = 0; k < block->size(); ++k) {
      RacetrackSegment* seg = &(*block)[k];
      out.emplace_back(block, seg);
      writable.push_back(seg);
      previousIndex.push_back(firstPreviousIndex < 0 ? -1
                                                     : firstPreviousIndex +
                                                           static_cast<std::int64_t>(k));
      turned.push_back(isTurned);
    }
  }

  void Arc(RacetrackCurve& curve, int index, const ICurve1D& bank) {
    float L = curve.Length;
    if (L == 0.0f) {
      st.dirDelta = Vector3(0.0f);
      st.extensionDelta = RacetrackWidening::zero;
    } else {
      // Pitch heads for an absolute target, while yaw is a turn relative to the entry heading. An
      // Angles.y of 90 over a length of 30 with segments of 0.25 gives 90 / 30 * 0.25 = 0.75
      // degrees per segment.
      st.dirDelta = Vector3(RacetrackUtil::LocalAngle(curve.Angles.x - st.dir.x) / L * s,
                            curve.Angles.y / L * s, 0.0f);
      st.extensionDelta = (curve.Widening - st.widening) / L * s;
    }
    if (static_cast<double>(L) / s > RacetrackPath::MaxArcSegments)
      throw std::length_error("Racetrack curve " + std::to_string(index) + " (length " + Num(L) +
                              ") needs more than " +
                              std::to_string(static_cast<long>(RacetrackPath::MaxArcSegments)) +
                              " segments of length " + Num(s));
    if (L > 0.0f) pending.reserve(static_cast<size_t>(static_cast<double>(L) / s) + 2);
    // A last partial step still yields a full segment: length 1 with segments of 0.3 samples d at
    // 0, 0.3, 0.6 and 0.9. A length of zero or less yields none.
    for (float d = 0.0f; d < L; d += s) {
      st.segPosDelta = eng::Euler(st.dir) * posDelta;
      st.dir.z = bank.GetPt(d / L);
      Emit(st.pos, st.segPosDelta, st.dir, st.dirDelta, &curve);
      st.pos += st.segPosDelta;
      st.dir += st.dirDelta;
      st.widening += st.extensionDelta;
    }
    curve.EndPosition = st.pos;
    // The last sample was taken short of d / L = 1, so the exact bank is set here for the next
    // curve's entry.
    st.dir.z = curve.Angles.z;
  }

  void BezierCurve(RacetrackCurve& curve, Vector3 endDir, const ICurve1D& bank) {
    Vector3 a = eng::Euler(st.dir) * eng::vec3::forward;
    Vector3 b = eng::Euler(endDir) * eng::vec3::forward;
    float m = eng::Magnitude(curve.EndPosition - st.pos);
    // The inner control points lie along the entry and exit headings, scaled by the gap between
    // the ends: a gap of 40 and a StartControlPtDist of 0.5 put the first one 20 ahead.
    Bezier bezier(st.pos, st.pos + a * m * curve.StartControlPtDist,
                  curve.EndPosition - b * m * curve.EndControlPtDist, curve.EndPosition);
    std::vector<float> ts = bezier.BuildDistanceLookup(0.0001f, s);
    curve.Length = s * static_cast<float>(ts.size());
    st.extensionDelta = (curve.Widening - st.widening) / curve.Length * s;
    pending.reserve(ts.size());
    for (float t : ts) {
      st.pos = bezier.GetPt(t);
      st.segPosDelta = bezier.GetTangent(t) * s;
      Vector3& d = st.segPosDelta;
      st.dir.y = std::atan2(d.x, d.z) * kDegreesPerRadian;
      st.dir.x = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegreesPerRadian;
      st.dir.z = bank.GetPt(t);
      // The direction delta is left at zero because it depends on the next sample; FixDeltas fills
      // it in.
      Emit(st.pos, st.segPosDelta, st.dir, Vector3(0.0f), &curve);
      st.widening += st.extensionDelta;
    }
    st.dir = endDir;
    st.pos = bezier.GetPt(1.0f);
  }

  // Finds the span this curve had in the previous path. The same index is tried first; the map is
  // built once, on the first miss, and finds curves shifted by an insertion or removal.
  const CurveSpan* PreviousSpan(const RacetrackCurve* curve, int i) {
    if (!previous) return nullptr;
    const std::vector<CurveSpan>& old = previous->_spans;
    if (i < static_cast<int>(old.size()) && old[i].Curve == curve) return &old[i];
    if (!previousMapped) {
      for (size_t k = 0; k < old.size(); ++k)
        if (const RacetrackCurve* c = old[k].Curve.Get()) previousSpanOf[c] = k;
      previousMapped = true;
    }
    auto it = previousSpanOf.find(curve);
    return it == previousSpanOf.end() ? nullptr : &old[it->second];
  }

  // The previous path's segments of an unchanged curve that starts where it did.
  void Share(const CurveSpan& old) {
    const std::vector<RacetrackSegmentPtr>& segs = previous->_segments;
    for (size_t k = 0; k < old.Count; ++k) {
      out.push_back(segs[old.First + k]);
      writable.push_back(nullptr);
      previousIndex.push_back(static_cast<std::int64_t>(old.First + k));
      turned.push_back(false);
    }
    st = old.Exit;
  }

  // An unchanged arc that starts elsewhere, or heading another way: pitch, bank, widenings
  // and deltas are what they were, so its segments are the previous ones turned about the up
  // axis (yaw is applied last) and moved.
  static bool CanTurn(const CurveSpan& old, const State& now) {
    // A Bezier is excluded because its end is a fixed track position, which does not turn along
    // with its start.
    return old.Inputs.Type == RacetrackCurveType::Arc && old.Inputs.Length > 0.0f &&
           SameBits(old.Enter.dir.x, now.dir.x) && SameBits(old.Enter.dir.z, now.dir.z) &&
           SameBits(old.Enter.widening, now.widening);
  }

  void Turn(const CurveSpan& old, RacetrackCurve& curve) {
    // An arc entered at yaw 30 before and at 120 now turns by 90 degrees, about its old entry
    // point, and is then set down at the new one.
    const float yaw = st.dir.y - old.Enter.dir.y;
    const eng::Quaternion q = eng::Euler(Vector3(0.0f, yaw, 0.0f));
    const Vector3 from = old.Enter.pos, to = st.pos;
    const std::vector<RacetrackSegmentPtr>& segs = previous->_segments;
    pending.reserve(old.Count);
    for (size_t k = 0; k < old.Count; ++k) {
      const RacetrackSegment& o = *segs[old.First + k];
      RacetrackSegment& seg = pending.emplace_back(o);
      // Moving and turning leave the shape hash usable; FixDeltas drops it if the direction delta
      // changes.
      KeepShapeHash(seg, o);
      seg.Position = to + q * (o.Position - from);
      seg.PositionDelta = q * o.PositionDelta;
      seg.Direction.y = o.Direction.y + yaw;
      seg.Curve = &curve;
    }
    Store(static_cast<std::int64_t>(old.First), true);
    State exit = old.Exit;
    exit.pos = to + q * (old.Exit.pos - from);
    exit.dir.y = old.Exit.dir.y + yaw;
    exit.segPosDelta = q * old.Exit.segPosDelta;
    st = exit;
    curve.EndPosition = st.pos;
  }

  void Run(const std::vector<RacetrackCurve*>& curves) {
    const int n = static_cast<int>(curves.size());
    // Banks of the neighbouring curves; the start's bank stands in before the first and after the
    // last.
    auto bankOf = [&](int i) {
      return i < 0 || i >= n ? params.StartCurveAngles.z : curves[i]->Angles.z;
    };
    spans.reserve(curves.size());
    for (int i = 0; i < n; ++i) {
      RacetrackCurve& curve = *curves[i];
      CurveSpan span;
      span.Curve = &curve;
      CurveInputs& in = span.Inputs;
      in.Type = curve.Type;
      in.Angles = curve.Angles;
      in.Widening = curve.Widening;
      // Only what a type reads counts as its input. An arc's EndPosition and a Bezier's Length are
      // results of generation, so they stay out of the comparison.
      if (curve.Type == RacetrackCurveType::Arc) {
        in.Length = curve.Length;
      } else if (curve.Type == RacetrackCurveType::Bezier) {
        in.EndPosition = curve.EndPosition;
        in.StartControlPtDist = curve.StartControlPtDist;
        in.EndControlPtDist = curve.EndControlPtDist;
      }
      // The middle two values are the entry and exit banks. With a start bank of 0 and curve banks
      // 10 and 20, curve 0 gets 0, 0, 10, 20 and curve 1 gets 0, 10, 20, 0. Changing one bank
      // therefore also affects the curve before it and the two after it.
      std::array<float, 4> z{bankOf(i - 2), bankOf(i - 1), curve.Angles.z, bankOf(i + 1)};
      std::copy(z.begin(), z.end(), in.Banks);
      span.Enter = st;
      span.First = out.size();

      const CurveSpan* old = PreviousSpan(&curve, i);
      if (old && !SameBits(old->Inputs, in)) old = nullptr;
      // Sharing needs the whole entry state to match, deltas included; equal inputs alone may
      // still allow turning.
      if (old && SameBits(old->Enter, st)) {
        Share(*old);
        // Sharing skips generation, so the results it would have written into the curve are
        // restored from the span.
        if (curve.Type == RacetrackCurveType::Arc) curve.EndPosition = old->EndPosition;
        if (curve.Type == RacetrackCurveType::Bezier) curve.Length = old->Length;
      } else if (old && CanTurn(*old, st)) {
        Turn(*old, curve);
      } else {
        Vector3 endDir(curve.Angles.x, st.dir.y + curve.Angles.y, curve.Angles.z);
        auto bank = Curve1DUtils::GetCurve1D(z, params.BankAngleInterpolation);
        if (curve.Type == RacetrackCurveType::Arc)
          Arc(curve, i, *bank);
        else if (curve.Type == RacetrackCurveType::Bezier)
          BezierCurve(curve, endDir, *bank);
        Store();
      }
      span.Exit = st;
      span.Count = out.size() - span.First;
      span.Length = curve.Length;
      span.EndPosition = curve.EndPosition;
      spans.push_back(std::move(span));
    }
    // The closing segment marks the end of the road and gives the last real one a successor.
    Emit(st.pos, st.segPosDelta, st.dir, st.dirDelta, n > 0 ? curves.back() : nullptr);
    Store();
  }

  // Deltas to the next stored segment, so consecutive segments meet exactly. The previous
  // path's segments followed by their old successor have them already; turned ones keep their
  // direction deltas (the shape) and take new position deltas.
  void FixDeltas() {
    for (size_t k = 0; k + 1 < out.size(); ++k) {
      // True when the next segment is also the one that followed in the previous path. The closing
      // segment is always new, so the last road segment never qualifies.
      const bool successor =
          previousIndex[k] >= 0 && previousIndex[k + 1] == previousIndex[k] + 1;
      if (successor && !writable[k]) continue;
      const RacetrackSegment& cur = *out[k];
      const RacetrackSegment& next = *out[k + 1];
      Vector3 posDelta = next.Position - cur.Position;
      if (successor && turned[k]) {
        writable[k]->PositionDelta = posDelta;
        continue;
      }
      // Yaws may differ by whole turns here, since arcs let yaw accumulate while a Bezier takes it
      // from atan2; hence LocalAngle on each difference.
      Vector3 d = next.Direction - cur.Direction;
      Vector3 dirDelta(RacetrackUtil::LocalAngle(d.x), RacetrackUtil::LocalAngle(d.y),
                       RacetrackUtil::LocalAngle(d.z));
      RacetrackSegment* seg = writable[k];
      if (!seg) {
        // A shared segment still belongs to the previous path, so it is replaced by a copy instead
        // of being written, and only when a delta really differs.
        if (SameBits(cur.PositionDelta, posDelta) && SameBits(cur.DirectionDelta, dirDelta))
          continue;
        auto copy = std::make_shared<RacetrackSegment>(cur);
        seg = copy.get();
        out[k] = std::move(copy);
      }
      seg->PositionDelta = posDelta;
      if (!SameBits(seg->DirectionDelta, dirDelta)) {
        seg->DirectionDelta = dirDelta;
        ForgetShapeHash(*seg);
      }
    }
  }
};

RacetrackPath::RacetrackPath(const std::vector<RacetrackCurve*>& curves,
                             const RacetrackPathParams& params)
    : RacetrackPath(curves, params, nullptr) {}

RacetrackPath::RacetrackPath(const std::vector<RacetrackCurve*>& curves,
                             const RacetrackPathParams& params, const RacetrackPath* previous)
    : _params(params) {
  // Negated so that NaN fails too; generation divides by this length and steps by it.
  if (!(params.SegmentLength > 0.0f) || !std::isfinite(params.SegmentLength))
    throw std::invalid_argument("Racetrack segment length must be greater than 0 (got " +
                                Num(params.SegmentLength) + ")");
  // Only a path made with the same settings has segments to offer.
  const RacetrackPathParams& p = params;
  if (previous) {
    const RacetrackPathParams& o = previous->_params;
    // Overrun, LoopYOffset and Transform are not compared because generation does not read them;
    // changing them keeps the segments reusable.
    if (!SameBits(o.SegmentLength, p.SegmentLength) ||
        o.BankAngleInterpolation != p.BankAngleInterpolation ||
        !SameBits(o.StartCurveAngles, p.StartCurveAngles) ||
        !SameBits(o.StartCurveWidening, p.StartCurveWidening))
      previous = nullptr;
  }
  Generator gen{_params, previous, _segments, _spans};
  gen.Run(curves);
  gen.FixDeltas();
}

// Indices below zero give the first segment. Past the end the result is a fresh copy, so stored
// segments stay untouched and two calls return different objects.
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
      // With 121 stored segments a lap is 120, so index 121 gives segment 1 and index 241 gives it
      // again. The Y offset is added once, however many laps have passed.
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

// Clamps before the cast, because converting a double outside the range of int is undefined. A
// negative z rounds down: -0.1 with segments of 0.25 gives -1, which GetSegment maps to the first
// segment.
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
  // Y is dropped in track space, before the track's own transform, so the target takes the road's
  // yaw but not its slope or bank.
  Vector3 heading = eng::MultiplyVector(_params.Transform, Vector3(f.x, 0.0f, f.z));
  dst.SetPositionAndRotation(worldPos, eng::LookRotation(heading, eng::vec3::up));
}

float RacetrackPath::TotalLength() const {
  return _params.SegmentLength * static_cast<float>(_segments.size());
}

Hasher& RacetrackPathSection::CalcHash(Hasher& hash) const {
  // Held in 64 bits so that b - a cannot overflow when the indices were clamped to the int limits.
  // From 1.0 to 2.0 with segments of 0.25, a is 4 and b is 8, so segments 4 to 7 are hashed in
  // order.
  std::int64_t a = Path->SegmentIndexAtZ(StartZ);
  std::int64_t b = Path->SegmentIndexAtZ(EndZ);
  hash.RoundedFloat(EndZ - StartZ).Int(static_cast<std::int32_t>(b - a));
  for (std::int64_t k = a; k < b; ++k) Path->GetSegment(static_cast<int>(k))->CalcHash(hash);
  return hash;
}

}  // namespace game
