#include "engine/math/math.h"

#include <algorithm>
#include <limits>

namespace eng {

Quaternion AngleAxis(float degrees, Vector3 axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion Euler(Vector3 d) {
  Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, vec3::right);
  Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, vec3::up);
  Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, vec3::forward);
  return qy * qx * qz;
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vector3 EulerAngles(Quaternion q) {
  Matrix3x3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; for M = Ry Rx Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
  // m10 = cos x sin z, m11 = cos x cos z.
  float m12 = m[2][1];
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything into yaw.
    z = 0;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return Vector3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  float flen = glm::length(forward);
  if (flen < 1e-12f) return Identity();
  Vector3 f = forward / flen;
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward is parallel to up: pick any perpendicular right.
    r = glm::cross(std::fabs(f.x) < 0.9f ? vec3::right : vec3::forward, f);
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
  if (d <= -1.0f + 1e-7f) {
    Vector3 axis = Cross(vec3::right, a);
    if (SqrMagnitude(axis) < 1e-6f) axis = Cross(vec3::up, a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Cross(a, b);
  float s = std::sqrt((1.0f + d) * 2.0f);
  return glm::normalize(Quaternion(s * 0.5f, c.x / s, c.y / s, c.z / s));
}

float Angle(Quaternion a, Quaternion b) {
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

Quaternion Inverse(Quaternion q) { return glm::inverse(q); }
Quaternion Normalize(Quaternion q) { return glm::normalize(q); }

Matrix4x4 TRS(Vector3 p, Quaternion r, Vector3 s) {
  Matrix4x4 m = glm::mat4_cast(r);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vector4(p, 1.0f);
  return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, Vector3 p) {
  Vector4 v = m * Vector4(p, 1.0f);
  return Vector3(v) / v.w;
}
Vector3 MultiplyPoint3x4(const Matrix4x4& m, Vector3 p) { return Vector3(m * Vector4(p, 1.0f)); }
Vector3 MultiplyVector(const Matrix4x4& m, Vector3 v) { return Vector3(m * Vector4(v, 0.0f)); }
Matrix4x4 Inverse(const Matrix4x4& m) { return glm::inverse(m); }
Vector3 GetPosition(const Matrix4x4& m) { return Vector3(m[3]); }
Vector3 GetLossyScale(const Matrix4x4& m) {
  return Vector3(glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2])));
}
Quaternion GetRotation(const Matrix4x4& m) {
  Vector3 s = GetLossyScale(m);
  Matrix3x3 r(Vector3(m[0]) / (s.x == 0 ? 1 : s.x), Vector3(m[1]) / (s.y == 0 ? 1 : s.y),
              Vector3(m[2]) / (s.z == 0 ? 1 : s.z));
  return glm::normalize(glm::quat_cast(r));
}

float Magnitude(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float SqrMagnitude(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
Vector3 Normalized(Vector3 v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector3(0);
}
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(Vector3 a, Vector3 b) { return glm::cross(a, b); }
float Distance(Vector3 a, Vector3 b) { return Magnitude(a - b); }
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
Vector3 ProjectOnPlane(Vector3 v, Vector3 n) {
  float sq = SqrMagnitude(n);
  if (sq < 1e-15f) return v;
  return v - n * (Dot(v, n) / sq);
}
Vector3 MoveTowards(Vector3 c, Vector3 t, float maxDelta) {
  Vector3 d = t - c;
  float dist = Magnitude(d);
  if (dist <= maxDelta || dist == 0.0f) return t;
  return c + d / dist * maxDelta;
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Vector3 Scale(Vector3 a, Vector3 b) { return a * b; }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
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
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  if ((original - current > 0.0f) == (output > original)) {
    output = original;
    velocity = (output - original) / dt;
  }
  return output;
}
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8);
}

}  // namespace eng
