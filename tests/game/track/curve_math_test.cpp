/*
 * Checks the track's maths helpers against values worked out by hand: cubic curves in space and in
 * one dimension, angle and rounding helpers, searches and the chained hash. Most of these tests
 * need no scene; the last two build small object hierarchies to check the upward component search
 * and the matrix between relatives. Exact comparisons are used where a boundary, a sign or a bit
 * pattern matters, and tolerances where sampling or rotation brings in rounding.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/track/bezier.h"
#include "game/track/curve_1d.h"
#include "game/track/hasher.h"
#include "game/track/racetrack_surface.h"
#include "game/track/racetrack_util.h"
#include "tests/game/track/track_fixture.h"

using namespace game;
using eng::Vector3;
using test::Near;

TEST(BezierTest, EndsAtItsEndPointsAndDegenerateTangentIsZero) {
  Bezier b({1, 2, 3}, {4, 2, 3}, {4, 8, 3}, {7, 8, 9});
  EXPECT_EQ(b.GetPt(0), Vector3(1, 2, 3));
  EXPECT_EQ(b.GetPt(1), Vector3(7, 8, 9));
  // The derivative at an end is three times the step between the two nearest control points: 3 *
  // (3, 0, 0) = (9, 0, 0) here, whose unit vector is the tangent (1, 0, 0).
  EXPECT_TRUE(Near(b.GetDerivative(0), 3.0f * (b.p[1] - b.p[0])));
  EXPECT_TRUE(Near(b.GetDerivative(1), 3.0f * (b.p[3] - b.p[2])));
  EXPECT_TRUE(Near(b.GetTangent(0), Vector3(1, 0, 0)));
  // Not clamped: t past the end keeps following the polynomial.
  Bezier line({0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3});
  // Evenly spaced control points give z = 3t, so t = 2 lands on 6.
  EXPECT_TRUE(Near(line.GetPt(2), Vector3(0, 0, 6)));

  // With all four points equal the derivative has no length, so the tangent must come out as zero
  // and not as NaN from a division by zero.
  Bezier point({5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5});
  EXPECT_EQ(point.GetTangent(0.5f), Vector3(0));
}

TEST(BezierTest, DistanceLookupOfAUnitLineAndOfAShortCurve) {
  Bezier unit({0, 0, 0}, {0, 0, 1.0f / 3}, {0, 0, 2.0f / 3}, {0, 0, 1});
  // Samples every 0.0001 in t and adds an entry per 0.25 of distance: 0, then near 0.25, 0.5 and
  // 0.75. The list is then scaled so that its last entry is n / (n + 1), 4/5 for four entries.
  std::vector<float> ts = unit.BuildDistanceLookup(0.0001f, 0.25f);
  ASSERT_EQ(ts.size(), 4u);
  EXPECT_EQ(ts[0], 0.0f);
  EXPECT_FLOAT_EQ(ts[3], 4.0f / 5.0f);
  // Relative spacing survives the rescale: entries sit at 1/3 and 2/3 of the last.
  EXPECT_NEAR(ts[1] / ts[3], 1.0f / 3, 1e-3);
  EXPECT_NEAR(ts[2] / ts[3], 2.0f / 3, 1e-3);

  // A spacing of 2 is longer than the line, so only the initial 0 remains.
  EXPECT_EQ(unit.BuildDistanceLookup(0.0001f, 2.0f), std::vector<float>{0.0f});
  EXPECT_EQ(unit.BuildDistanceLookup(1.0f, 0.25f), std::vector<float>{0.0f});  // no sample at all
  // One sample passing several thresholds adds one entry, not one per threshold.
  EXPECT_EQ(unit.BuildDistanceLookup(0.5f, 0.1f).size(), 2u);
}

TEST(Curve1DTest, BezierControlValuesAndClamps) {
  // The middle two values are the segment's ends and the outer two shape its slopes. The inner
  // control point is 0 + 0.3333 * (10 - 0) / 2 = 1.6665; the factor is 0.3333 and not an exact
  // third, which this comparison would notice.
  auto ramp = Curve1DUtils::GetCurve1D({0, 0, 10, 10}, Racetrack1DInterpolationType::Bezier);
  auto* b = dynamic_cast<Bezier1D*>(ramp.get());
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->p[0], 0.0f);
  EXPECT_FLOAT_EQ(b->p[1], 1.6665f);
  EXPECT_FLOAT_EQ(b->p[2], 8.3335f);
  EXPECT_FLOAT_EQ(b->p[3], 10.0f);

  // Unclamped, the slope from 0 to 10 would lift the first inner control point to 11.6665 and the
  // curve would bulge above 10.
  auto plateau = Curve1DUtils::GetCurve1D({0, 10, 10, 0}, Racetrack1DInterpolationType::Bezier);
  for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) EXPECT_FLOAT_EQ(plateau->GetPt(t), 10.0f) << t;

  auto linear = Curve1DUtils::GetCurve1D({0, 2, 6, 0}, Racetrack1DInterpolationType::Linear);
  EXPECT_NE(dynamic_cast<Linear1D*>(linear.get()), nullptr);
  // Runs from 2 to 6, so a quarter of the way is 2 + 0.25 * 4 = 3; the outer values play no part.
  EXPECT_FLOAT_EQ(linear->GetPt(0.25f), 3.0f);
  // Values outside the enumeration fall back to linear.
  auto other = Curve1DUtils::GetCurve1D({0, 2, 6, 0}, static_cast<Racetrack1DInterpolationType>(7));
  EXPECT_FLOAT_EQ(other->GetPt(1.0f), 6.0f);
}

TEST(Curve1DTest, Bezier1DFromAnArrayRefersToIt) {
  std::array<float, 4> values{1, 1, 1, 1};
  // Holds a reference to the array, so the array must outlive this curve and its copies.
  Bezier1D shared(values);
  Bezier1D own(1, 1, 1, 1);
  Bezier1D copyOfShared(shared);
  Bezier1D copyOfOwn(own);
  values = {3, 3, 3, 3};
  own.p[0] = 9;
  EXPECT_FLOAT_EQ(shared.GetPt(0.5f), 3.0f);
  // Copying a curve that refers to an array shares that array, so the copy sees the 3s as well.
  EXPECT_FLOAT_EQ(copyOfShared.GetPt(0.5f), 3.0f);
  EXPECT_FLOAT_EQ(copyOfOwn.GetPt(0.0f), 1.0f);  // the copy owns its own values
}

// The range is (-180, 180]: -180 maps to 180, and 181 - 360 gives -179.
TEST(RacetrackUtilTest, LocalAngleIsInHalfOpenRange) {
  struct Case {
    float in, out;
  } cases[] = {
      {-180, 180}, {540, 180},  {181, -179}, {180, 180}, {190, -170},
      {0, 0},      {-190, 170}, {720, 0},    {-90, -90}, {359.5f, -0.5f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(RacetrackUtil::LocalAngle(c.in), c.out) << c.in;
}

// Rounding halves away from zero would turn 2.5 into 3 and fail here. The large values check that
// nothing passes through an integer type too small for them; 8388607.5 is the largest float that
// still has a fraction.
TEST(RacetrackUtilTest, RoundingSendsHalvesToEven) {
  struct Case {
    float value, granularity, out;
  } cases[] = {
      {0.375f, 0.25f, 0.5f},  // 1.5 -> 2
      {0.625f, 0.25f, 0.5f},  // 2.5 -> 2
      {0.5f, 1, 0},          {1.5f, 1, 2},         {-2.5f, 1, -2},
      {-1.5f, 1, -2},        {0.3f, 0.25f, 0.25f}, {0.38f, 0.25f, 0.5f},
      {-0.3f, 1, 0},         {-0.7f, 1, -1},       {8388607.5f, 1, 8388608},
      {3e38f, 1, 3e38f},     {-3e38f, 1, -3e38f},  {1e20f, 0.5f, 1e20f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RacetrackUtil::RoundToNearest(c.value, c.granularity), c.out)
        << c.value << " / " << c.granularity;
    EXPECT_EQ(RacetrackUtil::SnapToNearest(c.value, c.granularity), c.out)
        << c.value << " / " << c.granularity;
  }
  // Zero keeps its sign; what is not finite stays so.
  EXPECT_TRUE(std::signbit(RacetrackUtil::RoundToNearest(-0.0f, 1)));
  // A plain comparison treats 0 and -0 as equal, so the sign bit is read; a negative value that
  // rounds to zero gives +0.
  EXPECT_FALSE(std::signbit(RacetrackUtil::RoundToNearest(-0.25f, 1)));
  EXPECT_EQ(RacetrackUtil::RoundToNearest(INFINITY, 1), INFINITY);
  EXPECT_TRUE(std::isnan(RacetrackUtil::RoundToNearest(NAN, 1)));
  EXPECT_EQ(RacetrackUtil::RoundedFloat(1.0f + 1.0f / 65536), 1.0f);  // well below 2^-13
  // 0.0001220703125 is 2^-13, the rounding step, so three steps must come back unchanged.
  EXPECT_EQ(RacetrackUtil::RoundedFloat(0.0001220703125f * 3), 0.0001220703125f * 3);
}

TEST(RacetrackUtilTest, AreSameIsInclusive) {
  EXPECT_TRUE(RacetrackUtil::AreSame(1.0f, 1.5f, 0.5f));
  EXPECT_FALSE(RacetrackUtil::AreSame(1.0f, 1.51f, 0.5f));
  // Compared per component: each differs by at most about 0.1, while the distance between the
  // points, about 0.14, would exceed the tolerance.
  EXPECT_TRUE(RacetrackUtil::AreSame(Vector3(1, 2, 3), Vector3(1.1f, 2, 2.9f), 0.11f));
  EXPECT_FALSE(RacetrackUtil::AreSame(Vector3(1, 2, 3), Vector3(1, 2.2f, 3), 0.11f));
}

TEST(RacetrackUtilTest, FindIndexByPredicateAndByIdentity) {
  std::vector<int> empty;
  EXPECT_EQ(RacetrackUtil::FindIndex(empty, [](int) { return true; }), -1);
  std::vector<int> values{4, 7, 7};
  EXPECT_EQ(RacetrackUtil::FindIndex(values, [](int v) { return v == 7; }), 1);
  EXPECT_EQ(RacetrackUtil::FindIndex(values, &values[2]),
            2);  // identity: the second 7, not the first
  int other = 7;
  // An equal value outside the vector is not found, because addresses are compared.
  EXPECT_EQ(RacetrackUtil::FindIndex(values, &other), -1);
  std::vector<int*> pointers{&values[0], &other};
  // When the elements are pointers themselves, the stored pointers are compared.
  EXPECT_EQ(RacetrackUtil::FindIndex(pointers, &other), 1);
}

TEST(HasherTest, WorkedValuesAndWrapping) {
  EXPECT_EQ(Hasher().Hash(), 17);
  // Each step computes hash * 23 + value from a seed of 17, so 17 * 23 + 1 = 392. False, zero or
  // null adds 0 and still changes the hash to 391.
  EXPECT_EQ(Hasher().Int(1).Hash(), 392);
  EXPECT_EQ(Hasher().Float(-1.0f).Hash(), 1065537170);
  EXPECT_EQ(Hasher().Float(-0.0f).Hash(), Hasher().Float(0.0f).Hash());
  EXPECT_EQ(Hasher().Float(0.0f).Hash(), 17 * 23);
  EXPECT_EQ(Hasher().Bool(true).Hash(), 392);
  EXPECT_EQ(Hasher().Object(static_cast<const eng::Object*>(nullptr)).Hash(), 391);
  // Wraps in 32 bits (and stays defined behaviour under the sanitizers).
  EXPECT_EQ(Hasher().Int(std::numeric_limits<std::int32_t>::max()).Hash(), -2147483258);
  Hasher h;
  for (int i = 0; i < 100; ++i) h.Float(1e30f);
  EXPECT_NE(h.Hash(), 17);
}

TEST(HasherTest, RoundedValuesHashAlike) {
  // 1e-6 stays within one rounding step, while 0.001 spans several.
  EXPECT_EQ(Hasher().RoundedFloat(0.5f).Hash(), Hasher().RoundedFloat(0.5f + 1e-6f).Hash());
  EXPECT_NE(Hasher().RoundedFloat(0.5f).Hash(), Hasher().RoundedFloat(0.5f + 0.001f).Hash());
  EXPECT_EQ(Hasher().Vector3({1, -2, 3}).Hash(),
            Hasher().RoundedFloat(1).RoundedFloat(-2).RoundedFloat(3).Hash());
  // The multiplication between components makes their order count.
  EXPECT_NE(Hasher().Vector3({1, 2, 3}).Hash(), Hasher().Vector3({3, 2, 1}).Hash());
  EXPECT_EQ(Hasher().Object("road/asphalt").Hash(), Hasher().Object("road/asphalt").Hash());
  EXPECT_NE(Hasher().Object("road/asphalt").Hash(), Hasher().Object("road/gravel").Hash());
}

class HierarchyTest : public test::TrackTest {};

TEST_F(HierarchyTest, FindEffectiveComponentStopsAtSearchTo) {
  eng::GameObject* a = eng::GameObject::Create("A");
  eng::GameObject* b = a->CreateChild("B");
  eng::GameObject* c = b->CreateChild("C");
  auto* onA = a->AddComponent<RacetrackSurface>();
  // A null limit lets the search climb from C to the root.
  EXPECT_EQ(RacetrackUtil::FindEffectiveComponent<RacetrackSurface>(c, nullptr), onA);
  EXPECT_EQ(RacetrackUtil::FindEffectiveComponent<RacetrackSurface>(c, b),
            nullptr);  // A lies beyond B
  auto* onB = b->AddComponent<RacetrackSurface>();
  EXPECT_EQ(RacetrackUtil::FindEffectiveComponent<RacetrackSurface>(c, b),
            onB);  // B itself is examined
  EXPECT_EQ(RacetrackUtil::FindEffectiveComponent<RacetrackCurve>(c, nullptr), nullptr);
}

TEST_F(HierarchyTest, AncestorFromDescendentMatrix) {
  eng::GameObject* a = eng::GameObject::Create("A");
  a->transform()->SetPositionAndRotation({10, 0, 0}, eng::Euler(0, 90, 0));
  eng::GameObject* b = a->CreateChild("B");
  b->transform()->SetLocalPosition({0, 0, 2});
  eng::GameObject* c = b->CreateChild("C");
  c->transform()->SetLocalPosition({1, 0, 0});
  // A's own position and rotation must cancel out: C lies at (0, 0, 2) + (1, 0, 0) in A's space.
  eng::Matrix4x4 m = RacetrackUtil::GetAncestorFromDescendentMatrix(*a, *c);
  EXPECT_TRUE(Near(eng::MultiplyPoint3x4(m, Vector3(0)), Vector3(1, 0, 2)));
}
