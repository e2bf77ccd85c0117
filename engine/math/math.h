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

#include <cmath>

namespace eng {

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
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
/// Euler angles of a rotation, each in [0, 360), the way the engine reports them.
Vector3 EulerAngles(Quaternion q);
/// Rotation whose +Z points along `forward` and whose +Y is as close to `up` as possible.
/// A zero forward gives identity.
Quaternion LookRotation(Vector3 forward, Vector3 up = vec3::up);
/// Shortest rotation taking direction `from` to direction `to`.
Quaternion FromToRotation(Vector3 from, Vector3 to);
/// Angle in degrees between two rotations.
float Angle(Quaternion a, Quaternion b);
Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped to [0, 1]
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
Quaternion Inverse(Quaternion q);
Quaternion Normalize(Quaternion q);

/// Translation, then rotation, then scale (applied to a point in that reverse order).
Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
Vector3 MultiplyPoint(const Matrix4x4& m, Vector3 p);      // full projective transform
Vector3 MultiplyPoint3x4(const Matrix4x4& m, Vector3 p);   // affine transform
Vector3 MultiplyVector(const Matrix4x4& m, Vector3 v);     // rotation/scale only
Matrix4x4 Inverse(const Matrix4x4& m);
Vector3 GetPosition(const Matrix4x4& m);
/// Rotation part of an affine matrix (scale removed).
Quaternion GetRotation(const Matrix4x4& m);
/// Column lengths of an affine matrix.
Vector3 GetLossyScale(const Matrix4x4& m);

// Vectors.
float Magnitude(Vector3 v);
float SqrMagnitude(Vector3 v);
Vector3 Normalized(Vector3 v);  // zero (or tiny) vectors stay zero
float Dot(Vector3 a, Vector3 b);
Vector3 Cross(Vector3 a, Vector3 b);
float Distance(Vector3 a, Vector3 b);
float Angle(Vector3 from, Vector3 to);  // unsigned, degrees in [0, 180]
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
Vector3 Scale(Vector3 a, Vector3 b);

// Scalars.
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
float Lerp(float a, float b, float t);  // t clamped
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);  // shortest difference in (-180, 180]
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
float Sign(float v);  // 1 for v >= 0, like the engine
bool Approximately(float a, float b);

}  // namespace eng
