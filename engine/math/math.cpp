/*
 * Carries out the longer vector, quaternion and scalar helpers on top of GLM, as free functions
 * without shared state. Zero-length vectors are caught before a division, so they give a fixed
 * answer instead of NaN. Angles are degrees at the interface and radians only around the GLM and
 * acos calls.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <limits>

namespace eng {

Quaternion AngleAxis(float degrees, Vector3 axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  float flen = glm::length(forward);
  if (flen < 1e-12f) return Identity();
  Vector3 f = forward / flen;
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward is parallel to up: pick any perpendicular right.
    r = glm::cross(std::fabs(f.x) < 0.9f ? vec3::right : vec3::forward, f);
    // Crossing with f again turns the perpendicular a quarter about f: for f = (0, 1, 0) it goes
    // from (0, 0, 1) to (1, 0, 0).
    r = glm::cross(f, r);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  Matrix3x3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = Normalized(from), b = Normalized(to);
  if (SqrMagnitude(a) == 0 || SqrMagnitude(b) == 0) return Identity();
  float d = Dot(a, b);
  if (d >= 1.0f - 1e-7f) return Identity();
  // Opposite directions would make s zero below. Any axis perpendicular to a serves for the half
  // turn; up steps in when a lies along X.
  if (d <= -1.0f + 1e-7f) {
    Vector3 axis = Cross(vec3::right, a);
    if (SqrMagnitude(axis) < 1e-6f) axis = Cross(vec3::up, a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Cross(a, b);
  // s is twice the cosine of the half angle. For a 90 degree turn d = 0, s = 1.414, w = 0.707 and
  // the axis part has length 0.707.
  float s = std::sqrt((1.0f + d) * 2.0f);
  return glm::normalize(Quaternion(s * 0.5f, c.x / s, c.y / s, c.z / s));
}

float Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value. Rotations less than about 0.16
  // degrees apart give exactly 0, which RotateTowards tests before dividing.
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4x4 Inverse(const Matrix4x4& m) { return glm::inverse(m); }

Quaternion GetRotation(const Matrix4x4& m) {
  Vector3 s = GetLossyScale(m);
  Matrix3x3 r(Vector3(m[0]) / (s.x == 0 ? 1 : s.x), Vector3(m[1]) / (s.y == 0 ? 1 : s.y),
              Vector3(m[2]) / (s.z == 0 ? 1 : s.z));
  return glm::normalize(glm::quat_cast(r));
}

float Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float a = Angle(from, to);
  float s = Dot(axis, Cross(from, to));
  return s < 0 ? -a : a;
}

Vector3 MoveTowards(Vector3 c, Vector3 t, float maxDelta) {
  Vector3 d = t - c;
  float dist = Magnitude(d);
  if (dist <= maxDelta || dist == 0.0f) return t;
  return c + d / dist * maxDelta;
}

// Takes the short way and does not wrap the result: 350 to 10 at t = 0.5 gives 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float MoveTowards(float c, float t, float maxDelta) {
  if (std::fabs(t - c) <= maxDelta) return t;
  return c + Sign(t - c) * maxDelta;
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates e^-x without calling exp; it stays between 0 and 1 for x >= 0.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True once the step has passed the target, which is then returned exactly so the value cannot
  // swing around it.
  if ((original - current > 0.0f) == (output > original)) {
    output = original;
    velocity = (output - original) / dt;
  }
  return output;
}

bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8);
}

}  // namespace eng
