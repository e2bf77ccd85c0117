/*
 * Pins the conventions of the math helpers by turning known axes and comparing vectors within a
 * tolerance. Angles are in degrees and the axes are left-handed, with Z forward and Y up.
 * Rotations are checked through what they do to vectors, not by their components, because q and -q
 * are the same turn.
 */
#include <gtest/gtest.h>

#include "engine/math/math.h"

using namespace eng;

namespace {
void ExpectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MathTest, EulerTurnsForwardTheEngineWay) {
  // Left-handed: +yaw turns forward towards +X; +pitch turns it downwards; +roll turns up to -X.
  ExpectVec(Euler(0, 90, 0) * vec3::forward, vec3::right);
  ExpectVec(Euler(90, 0, 0) * vec3::forward, vec3::down);
  ExpectVec(Euler(0, 0, 90) * vec3::up, vec3::left);
}

TEST(MathTest, EulerAppliesZThenXThenY) {
  Quaternion q = Euler(30, 40, 50);
  // The rightmost factor acts first, so this turns about Z, then X, then Y.
  Quaternion manual = AngleAxis(40, vec3::up) * AngleAxis(30, vec3::right) * AngleAxis(50, vec3::forward);
  ExpectVec(q * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
}

TEST(MathTest, EulerAnglesRoundTripIntoZeroTo360) {
  struct Row {
    // Each angle comes back wrapped: -10 gives 350 and 450 gives 90.
    Vector3 in, out;
  } rows[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 450, 0}, {0, 90, 0}},
      {{0, 180, 0}, {0, 180, 0}},
  };
  for (auto& r : rows) ExpectVec(EulerAngles(Euler(r.in)), r.out, 1e-3f);
}

TEST(MathTest, LookRotationPointsZAlongForward) {
  Quaternion q = LookRotation(Vector3(1, 0, 1));
  ExpectVec(q * vec3::forward, Normalized(Vector3(1, 0, 1)));
  ExpectVec(EulerAngles(q), Vector3(0, 45, 0), 1e-3f);
  ExpectVec(q * vec3::up, vec3::up);
  // A zero direction gives no turn instead of NaN.
  ExpectVec(LookRotation(vec3::zero) * vec3::forward, vec3::forward);
}

TEST(MathTest, TrsAppliesScaleThenRotationThenTranslation) {
  Matrix4x4 m = TRS({1, 2, 3}, Euler(0, 90, 0), {2, 2, 2});
  // Scaling gives (0,0,2), the turn (2,0,0) and the move (3,2,3).
  ExpectVec(MultiplyPoint3x4(m, {0, 0, 1}), {3, 2, 3});
  // Directions are scaled and turned but not moved.
  ExpectVec(MultiplyVector(m, {0, 0, 1}), {2, 0, 0});
  ExpectVec(MultiplyPoint3x4(Inverse(m), {3, 2, 3}), {0, 0, 1});
  ExpectVec(GetLossyScale(m), {2, 2, 2});
  ExpectVec(GetRotation(m) * vec3::forward, vec3::right);
}

TEST(MathTest, ScalarHelpers) {
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Repeat(-1, 360), 359);
  EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
  // Zero counts as positive.
  EXPECT_FLOAT_EQ(Sign(0), 1);
  // Too short to normalise reliably, so the result is zero.
  ExpectVec(Normalized(Vector3(0.000001f, 0, 0)), vec3::zero);
  EXPECT_NEAR(SignedAngle(vec3::forward, vec3::right, vec3::up), 90, 1e-3);
}
