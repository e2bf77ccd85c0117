#include "game/track/racetrack_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

#include "game/track/racetrack.h"
#include "game/track/racetrack_util.h"
#include "tests/game/track/track_fixture.h"

using namespace game;
using eng::Vector3;
using test::Near;

class RacetrackPathTest : public test::TrackTest {
 protected:
  RacetrackPathParams Params(float s = 0.25f) {
    RacetrackPathParams p;
    p.SegmentLength = s;
    return p;
  }
};

TEST_F(RacetrackPathTest, NoCurvesGivesOnlyTheClosingSegment) {
  RacetrackPathParams p = Params();
  p.StartCurveAngles = {5, 30, 2};
  p.StartCurveWidening = {1, 2};
  RacetrackPath path({}, p);
  ASSERT_EQ(path.Segments().size(), 1u);
  const RacetrackSegment& seg = *path.Segments()[0];
  EXPECT_EQ(seg.Position, Vector3(0));
  EXPECT_EQ(seg.Direction, Vector3(5, 30, 2));
  EXPECT_EQ(seg.Widening, (RacetrackWidening{1, 2}));
  EXPECT_EQ(seg.Curve.Get(), nullptr);
  EXPECT_FLOAT_EQ(path.TotalLength(), 0.25f);
}

TEST_F(RacetrackPathTest, UnitArcGivesFiveSegments) {
  RacetrackCurve* arc = Arc(1.0f, {}, {1, 2});
  RacetrackPath path({arc}, Params());
  ASSERT_EQ(path.Segments().size(), 5u);
  for (int k = 0; k < 5; ++k) {
    const RacetrackSegment& seg = *path.Segments()[k];
    EXPECT_TRUE(Near(seg.Position, Vector3(0, 0, 0.25f * k))) << k;
    EXPECT_TRUE(Near(seg.PositionDelta, Vector3(0, 0, 0.25f))) << k;
    EXPECT_FLOAT_EQ(seg.Widening.Left, 0.25f * k) << k;
    EXPECT_FLOAT_EQ(seg.Widening.Right, 0.5f * k) << k;
    EXPECT_EQ(seg.WideningDelta, (RacetrackWidening{0.25f, 0.5f})) << k;
    EXPECT_EQ(seg.Length, 0.25f);
    EXPECT_EQ(seg.Curve.Get(), arc) << k;  // the closing segment belongs to the last curve
  }
  EXPECT_FLOAT_EQ(path.TotalLength(), 1.25f);
  EXPECT_TRUE(Near(arc->EndPosition, Vector3(0, 0, 1)));
}

TEST_F(RacetrackPathTest, ArcHeadingsAndOvershoot) {
  struct Case {
    float length;
    int segments;        // without the closing one
    float closingYaw;    // after `segments` steps of 90 / length * s
    float closingPitch;  // the same for a pitch change of 10
  } cases[] = {
      {1.0f, 4, 90.0f, 10.0f},
      {1.1f, 5, 90.0f * 1.25f / 1.1f, 10.0f * 1.25f / 1.1f},  // not a multiple of s: overshoots
  };
  for (const Case& c : cases) {
    ResetAll();
    RacetrackCurve* arc = Arc(c.length, {10, 90, 0});
    RacetrackPath path({arc}, Params());
    ASSERT_EQ(path.Segments().size(), static_cast<size_t>(c.segments + 1)) << c.length;
    for (int k = 0; k < c.segments; ++k)
      EXPECT_NEAR(path.Segments()[k]->Direction.y, 90.0f / c.length * 0.25f * k, 1e-4)
          << c.length << " " << k;
    EXPECT_NEAR(path.Segments().back()->Direction.y, c.closingYaw, 1e-3) << c.length;
    EXPECT_NEAR(path.Segments().back()->Direction.x, c.closingPitch, 1e-3) << c.length;
  }
  ResetAll();
  RacetrackPath quarter({Arc(1.0f, {0, 90, 0})}, Params());
  float headings[] = {0, 22.5f, 45, 67.5f, 90};
  for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(quarter.Segments()[k]->Direction.y, headings[k]) << k;
  // Each segment's delta reaches the next one exactly.
  for (int k = 0; k < 4; ++k) {
    const auto& a = *quarter.Segments()[k];
    const auto& b = *quarter.Segments()[k + 1];
    EXPECT_EQ(a.Position + a.PositionDelta, b.Position) << k;
    EXPECT_FLOAT_EQ(a.DirectionDelta.y, 22.5f) << k;
  }
}

TEST_F(RacetrackPathTest, ZeroLengthArcAddsNoSegmentButSetsTheNextBank) {
  RacetrackCurve* a = Arc(1.0f);
  RacetrackCurve* zero = Arc(0.0f, {0, 45, 20});
  RacetrackCurve* c = Arc(1.0f, {0, 0, 20});
  RacetrackPath path({a, zero, c}, Params());
  ASSERT_EQ(path.Segments().size(), 9u);
  for (const auto& seg : path.Segments()) EXPECT_NE(seg->Curve.Get(), zero);
  EXPECT_EQ(path.Segments()[4]->Curve.Get(), c);
  EXPECT_FLOAT_EQ(path.Segments()[4]->Direction.z,
                  20.0f);  // c's bank starts at the zero arc's end bank
  EXPECT_FLOAT_EQ(path.Segments()[4]->Direction.y, 0.0f);  // its turn never happened
  EXPECT_TRUE(Near(zero->EndPosition, Vector3(0, 0, 1)));
}

TEST_F(RacetrackPathTest, BankRunsLinearlyAlongAnArc) {
  RacetrackCurve* arc = Arc(1.0f, {0, 0, 10});
  RacetrackPath path({arc}, Params());
  float banks[] = {0, 2.5f, 5, 7.5f, 10};
  for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(path.Segments()[k]->Direction.z, banks[k]) << k;
}

TEST_F(RacetrackPathTest, BezierCurveIsCutByArcLength) {
  RacetrackCurve* straight = BezierTo({0, 0, 10});
  straight->Length = 123;  // overwritten
  RacetrackCurve* turn = BezierTo({10, 0, 20}, {0, 90, 0});
  RacetrackPath path({straight, turn}, Params());

  const auto& segs = path.Segments();
  int first = 0;
  while (segs[first]->Curve.Get() == straight) ++first;
  EXPECT_EQ(first, 40);
  EXPECT_FLOAT_EQ(straight->Length, 0.25f * 40);
  for (int k = 0; k < first; ++k) {
    EXPECT_NEAR(segs[k]->Position.x, 0.0f, 1e-5) << k;
    EXPECT_NEAR(segs[k]->Direction.y, 0.0f, 1e-3) << k;
  }
  // Segments of the turn are spaced by about s along the curve and head from 0 to 90.
  int turnSegments = static_cast<int>(segs.size()) - 1 - first;
  EXPECT_FLOAT_EQ(turn->Length, 0.25f * turnSegments);
  EXPECT_NEAR(segs[first]->Direction.y, 0.0f, 0.5);
  EXPECT_GT(segs[segs.size() - 2]->Direction.y, 80.0f);
  EXPECT_FLOAT_EQ(segs.back()->Direction.y, 90.0f);
  EXPECT_EQ(segs.back()->Position, Vector3(10, 0, 20));
  EXPECT_EQ(turn->EndPosition, Vector3(10, 0, 20));  // a Bezier's end point is the designer's
}

TEST_F(RacetrackPathTest, ReadsBeforeAndPastTheEnd) {
  RacetrackPathParams p = Params();
  p.StartCurveAngles = {0, 90, 0};  // heading +X
  RacetrackCurve* arc = Arc(1.0f, {0, 0, 0}, {1, 1});
  RacetrackPath path({arc}, p);
  const int n = 5;
  EXPECT_EQ(path.GetSegment(-5), path.Segments().front());
  EXPECT_EQ(path.GetSegment(2), path.Segments()[2]);

  // Extrapolate: straight on from the last segment.
  auto ahead = path.GetSegment(n + 2);
  const RacetrackSegment& last = *path.Segments().back();
  EXPECT_TRUE(Near(ahead->Position, last.Position + Vector3(0.75f, 0, 0)));
  EXPECT_EQ(ahead->DirectionDelta, Vector3(0));
  EXPECT_EQ(ahead->WideningDelta, RacetrackWidening::zero);
  EXPECT_EQ(ahead->Widening, last.Widening);
  EXPECT_EQ(ahead->Direction, last.Direction);
  EXPECT_EQ(ahead->Curve.Get(), arc);
  EXPECT_NE(path.GetSegment(n + 2), ahead);  // a new segment on every call

  // Loop: the closing segment is the start again, so a lap is n - 1 segments.
  p.Overrun = RacetrackMeshOverrunOption::Loop;
  p.LoopYOffset = -0.5f;
  RacetrackPath loop({arc}, p);
  for (int i : {5, 6, 13}) {
    auto seg = loop.GetSegment(i);
    const RacetrackSegment& src = *loop.Segments()[i % (n - 1)];
    EXPECT_TRUE(Near(seg->Position, src.Position + Vector3(0, -0.5f, 0)))
        << i;  // once, whatever the lap
    EXPECT_EQ(seg->Direction, src.Direction) << i;
    EXPECT_EQ(seg->Curve.Get(), arc) << i;
  }
  EXPECT_EQ(loop.Segments()[1]->Position.y, 0.0f);  // the stored segment is untouched

  float zOffset = 0;
  EXPECT_EQ(path.GetSegmentAndOffset(0.6f, zOffset), path.Segments()[2]);
  EXPECT_NEAR(zOffset, 0.1f, 1e-6);
  EXPECT_EQ(path.GetSegmentAtZ(-0.1f), path.Segments()[0]);
  EXPECT_EQ(path.SegmentIndexAtZ(-0.1f), -1);
}

TEST_F(RacetrackPathTest, ImpossibleReadsAndSettingsThrow) {
  RacetrackPathParams p = Params();
  p.Overrun = RacetrackMeshOverrunOption::Loop;
  RacetrackPath single({}, p);
  EXPECT_THROW(single.GetSegment(1), std::out_of_range);
  EXPECT_EQ(single.GetSegment(-1), single.Segments()[0]);
  p.Overrun = static_cast<RacetrackMeshOverrunOption>(9);
  EXPECT_THROW(RacetrackPath({}, p).GetSegment(3), std::out_of_range);

  for (float s : {0.0f, -0.25f, NAN})
    EXPECT_THROW(RacetrackPath({}, Params(s)), std::invalid_argument) << s;
  // Refused before generating: float steps of s would stop advancing long before such an end.
  EXPECT_THROW(RacetrackPath({Arc(1e9f)}, Params(1.0f)), std::length_error);
}

TEST_F(RacetrackPathTest, SegmentToTrackAndObjectPlacement) {
  RacetrackSegment seg;
  seg.Position = {1, 2, 3};
  seg.PositionDelta = {0, 0, 1};
  seg.Direction = {0, 90, 0};
  seg.DirectionDelta = {0, 10, 0};
  seg.Length = 1;
  // A template vertex (x, y, segZ) lands at P + Rotate(D) (x, y, 0).
  eng::Matrix4x4 m = seg.GetSegmentToTrack(0.5f);
  Vector3 p = eng::MultiplyPoint3x4(m, Vector3(1, 0, 0.5f));
  EXPECT_TRUE(Near(p, Vector3(1, 2, 3.5f) + eng::Euler(0, 95, 0) * Vector3(1, 0, 0)));
  seg.WideningDelta = {1, -1};
  EXPECT_EQ(seg.GetWidening(0.25f), (RacetrackWidening{0.25f, -0.25f}));

  RacetrackPathParams params = Params();
  params.Transform = eng::TRS({10, 0, 0}, eng::Euler(0, 90, 0), eng::vec3::one);
  RacetrackPath path({}, params);
  RacetrackSegment pitched;
  pitched.Position = {0, 0, 5};
  pitched.Direction = {-30, 0, 15};  // uphill and banked: the object stays level anyway
  pitched.Length = 1;
  eng::GameObject* obj = eng::GameObject::Create("Marker");
  path.GetSegmentTransform(pitched, *obj->transform());
  EXPECT_TRUE(Near(obj->transform()->position(), Vector3(15, 0, 0)));
  EXPECT_TRUE(Near(obj->transform()->forward(), Vector3(1, 0, 0)));
  EXPECT_TRUE(Near(obj->transform()->up(), Vector3(0, 1, 0)));
}

TEST_F(RacetrackPathTest, EqualShapesHashAlikeWhereverTheyLie) {
  RacetrackCurve* a = Arc(2.0f, {0, 0, 0});
  RacetrackCurve* b = Arc(2.0f, {0, 45, 0});
  RacetrackCurve* c = Arc(2.0f, {0, 45, 0});          // same as b, later and heading elsewhere
  RacetrackCurve* d = Arc(2.0f, {0, 45, 0}, {1, 0});  // same turn, widening
  auto path = std::make_shared<RacetrackPath>(std::vector<RacetrackCurve*>{a, b, c, d}, Params());
  auto hashOf = [&](float start, float end) {
    Hasher h;
    return RacetrackPathSection{path, start, end}.CalcHash(h).Hash();
  };
  auto segHash = [&](int k) {
    Hasher h;
    return path->Segments()[k]->CalcHash(h).Hash();
  };
  EXPECT_EQ(segHash(1), segHash(2));    // straight pieces at different places
  EXPECT_EQ(segHash(9), segHash(17));   // b and c: same shape, different heading
  EXPECT_NE(segHash(1), segHash(9));    // straight vs turning
  EXPECT_NE(segHash(17), segHash(25));  // widening counts
  EXPECT_EQ(hashOf(2.0f, 3.5f), hashOf(4.0f, 5.5f));
  EXPECT_EQ(hashOf(2.0f, 3.5f), hashOf(2.0f + 1e-6f, 3.5f + 1e-6f));  // float noise is ignored
  EXPECT_NE(hashOf(0.0f, 1.5f), hashOf(2.0f, 3.5f));
  EXPECT_NE(hashOf(2.0f, 3.5f), hashOf(2.0f, 3.75f));
  // Sections reaching past the end hash the extrapolated segments, which run on straight:
  // the closing segment's turn (hashed before) does not stick to its copies.
  EXPECT_EQ(hashOf(7.0f, 9.0f), hashOf(7.0f, 9.0f));
  const int n = static_cast<int>(path->Segments().size());
  Hasher past;
  EXPECT_NE(segHash(n - 1), path->GetSegment(n + 1)->CalcHash(past).Hash());
}

// After random one-curve edits the track's path (which reuses the stale one) matches a path
// generated afresh: the same segments within float rounding, the same curve read-backs, and
// the curves well before the edit keep their very segments.
TEST_F(RacetrackPathTest, EditedPathMatchesAFreshOne) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto angles = [&] {
    return Vector3(unit(rng) * 30 - 15, unit(rng) * 120 - 60, unit(rng) * 40 - 20);
  };
  for (int i = 0; i < 14; ++i) {
    RacetrackCurve* c = Arc(i % 6 == 5 ? 0.0f : 2 + unit(rng) * 12, angles(),
                            {unit(rng) * 2, unit(rng) * 2});
    if (i % 5 == 3) {
      c->Type = RacetrackCurveType::Bezier;
      c->EndPosition = {unit(rng) * 20 - 10, unit(rng) * 4, 20 + unit(rng) * 30 + i * 6};
    }
  }
  Track()->BankAngleInterpolation = Racetrack1DInterpolationType::Bezier;
  std::shared_ptr<const RacetrackPath> before = Track()->Path();
  for (int round = 0; round < 40; ++round) {
    const std::vector<RacetrackCurve*> curves = Track()->Curves();
    const int k = static_cast<int>(rng() % curves.size());
    RacetrackCurve& c = *curves[k];
    switch (rng() % 5) {
      case 0: c.Angles.y += unit(rng) * 20 - 10; break;
      case 1: c.Angles.x = unit(rng) * 30 - 15; break;
      case 2: c.Angles.z = unit(rng) * 40 - 20; break;
      case 3: c.Widening.Left = unit(rng) * 3; break;
      default:
        if (c.Type == RacetrackCurveType::Arc) c.Length = 1 + unit(rng) * 12;
        else c.EndPosition.x += unit(rng) * 4 - 2;
    }
    Track()->InvalidatePath();
    std::shared_ptr<const RacetrackPath> edited = Track()->Path();
    std::vector<std::pair<Vector3, float>> readBack;
    for (RacetrackCurve* curve : curves) readBack.emplace_back(curve->EndPosition, curve->Length);
    RacetrackPath fresh(curves, Track()->GetRacetrackPathParams());

    SCOPED_TRACE("round " + std::to_string(round) + ", curve " + std::to_string(k));
    for (size_t i = 0; i < curves.size(); ++i) {
      ASSERT_TRUE(Near(readBack[i].first, curves[i]->EndPosition, 2e-3f)) << i;
      ASSERT_FLOAT_EQ(readBack[i].second, curves[i]->Length) << i;
    }
    const auto& a = edited->Segments();
    const auto& b = fresh.Segments();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      auto angle = [](Vector3 u, Vector3 v) {
        Vector3 d = u - v;
        return Vector3(RacetrackUtil::LocalAngle(d.x), RacetrackUtil::LocalAngle(d.y),
                       RacetrackUtil::LocalAngle(d.z));
      };
      // A Bezier's samples come from a table of 10 000 steps along it, so float noise in
      // its start can move a sample by a step.
      const bool bezier = a[i]->Curve->Type == RacetrackCurveType::Bezier ||
                          (i + 1 < a.size() && a[i + 1]->Curve->Type == RacetrackCurveType::Bezier);
      const float at = bezier ? 2e-2f : 2e-3f, by = bezier ? 1e-2f : 1e-4f;
      const float turn = bezier ? 0.2f : 2e-3f;
      ASSERT_TRUE(Near(a[i]->Position, b[i]->Position, at)) << i;
      ASSERT_TRUE(Near(a[i]->PositionDelta, b[i]->PositionDelta, by)) << i;
      ASSERT_TRUE(Near(angle(a[i]->Direction, b[i]->Direction), Vector3(0), turn)) << i;
      ASSERT_TRUE(Near(a[i]->DirectionDelta, b[i]->DirectionDelta, turn)) << i;
      ASSERT_NEAR(a[i]->Widening.Left, b[i]->Widening.Left, 1e-4f) << i;
      ASSERT_EQ(a[i]->WideningDelta, b[i]->WideningDelta) << i;
      ASSERT_EQ(a[i]->Curve.Get(), b[i]->Curve.Get()) << i;
    }
    // The first curve's segments are the stale path's own when the edit was two curves on.
    if (k >= 2 && curves[0]->Length > 0.5f) {
      EXPECT_EQ(a[0], before->Segments()[0]);
    }
    before = edited;
  }
}
