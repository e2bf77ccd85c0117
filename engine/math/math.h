// The engine's math conventions, in one place.
//
// Left-handed, +X right, +Y up, +Z forward. Angles in degrees. Euler angles are applied
// Z first, then X, then Y (so Euler(x, y, z) = Ry * Rx * Rz). Matrices act on column
// vectors: A * B applies B first. Nothing else in the code base re-derives these.
#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

namespace detail {
inline float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace detail

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;
using Matrix3x3 = glm::mat3;

namespace vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
}  // namespace vec3

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

/// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quaternion AngleAxis(float degrees, Vector3 axis);
/// Euler angles in degrees, applied Z, then X, then Y.
inline Quaternion Euler(Vector3 d) {
  Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, vec3::right);
  Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, vec3::up);
  Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, vec3::forward);
  return qy * qx * qz;
}
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
/// Euler angles of a rotation, each in [0, 360), the way the engine reports them.
inline Vector3 EulerAngles(Quaternion q) {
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
  return Vector3(detail::Wrap360(x * kRad2Deg), detail::Wrap360(y * kRad2Deg),
                 detail::Wrap360(z * kRad2Deg));
}
/// Rotation whose +Z points along `forward` and whose +Y is as close to `up` as possible.
/// A zero forward gives identity.
Quaternion LookRotation(Vector3 forward, Vector3 up = vec3::up);
/// Shortest rotation taking direction `from` to direction `to`.
Quaternion FromToRotation(Vector3 from, Vector3 to);
/// Angle in degrees between two rotations.
float Angle(Quaternion a, Quaternion b);
Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped to [0, 1]
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
inline Quaternion Inverse(Quaternion q) { return glm::inverse(q); }
inline Quaternion Normalize(Quaternion q) { return glm::normalize(q); }

/// Translation, then rotation, then scale (applied to a point in that reverse order).
inline Matrix4x4 TRS(Vector3 p, Quaternion r, Vector3 s) {
  Matrix4x4 m = glm::mat4_cast(r);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vector4(p, 1.0f);
  return m;
}
inline Vector3 MultiplyPoint(const Matrix4x4& m, Vector3 p) {  // full projective transform
  Vector4 v = m * Vector4(p, 1.0f);
  return Vector3(v) / v.w;
}
inline Vector3 MultiplyPoint3x4(const Matrix4x4& m, Vector3 p) { return Vector3(m * Vector4(p, 1.0f)); }  // affine transform
inline Vector3 MultiplyVector(const Matrix4x4& m, Vector3 v) { return Vector3(m * Vector4(v, 0.0f)); }  // rotation/scale only
Matrix4x4 Inverse(const Matrix4x4& m);
inline Vector3 GetPosition(const Matrix4x4& m) { return Vector3(m[3]); }
/// Rotation part of an affine matrix (scale removed).
Quaternion GetRotation(const Matrix4x4& m);
/// Column lengths of an affine matrix.
inline Vector3 GetLossyScale(const Matrix4x4& m) {
  return Vector3(glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2])));
}

// Vectors.
inline float Clamp01(float v);
inline Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
inline float Magnitude(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline float SqrMagnitude(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline Vector3 Normalized(Vector3 v) {  // zero (or tiny) vectors stay zero
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector3(0);
}
inline float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Cross(Vector3 a, Vector3 b) { return glm::cross(a, b); }
inline float Distance(Vector3 a, Vector3 b) { return Magnitude(a - b); }
float Angle(Vector3 from, Vector3 to);  // unsigned, degrees in [0, 180]
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
inline Vector3 ProjectOnPlane(Vector3 v, Vector3 n) {
  float sq = SqrMagnitude(n);
  if (sq < 1e-15f) return v;
  return v - n * (Dot(v, n) / sq);
}
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }  // t clamped
inline Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Vector3 Scale(Vector3 a, Vector3 b) { return a * b; }

// Scalars.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }  // t clamped
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float DeltaAngle(float current, float target) {  // shortest difference in (-180, 180]
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }  // 1 for v >= 0, like the engine
bool Approximately(float a, float b);

}  // namespace eng
