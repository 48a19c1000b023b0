#pragma once
// Vector and rotation helpers in the engine's space: left-handed, Y up, +Z forward, degrees.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

inline constexpr float kEpsilon = 0.00001f;
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace vec3

inline Quat Identity() {
  return Quat(1, 0, 0, 0);
}

// Normalising a vector of length <= 0.00001 gives zero.
inline Vec3 Normalize(const Vec3& v) {
  float len = glm::length(v);
  return len > kEpsilon ? v / len : Vec3(0);
}
inline Vec2 Normalize(const Vec2& v) {
  float len = glm::length(v);
  return len > kEpsilon ? v / len : Vec2(0);
}

inline float Clamp(float v, float lo, float hi) {
  return std::clamp(v, lo, hi);
}
inline int Clamp(int v, int lo, int hi) {
  return std::clamp(v, lo, hi);
}
inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline Vec4 Lerp(const Vec4& a, const Vec4& b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Shortest difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
inline float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);

// Critically damped spring toward target with the given smoothing time.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed = INFINITY);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime);

inline float Distance(const Vec3& a, const Vec3& b) {
  return glm::length(a - b);
}
// Unsigned angle between two vectors in degrees.
float Angle(const Vec3& from, const Vec3& to);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);

// Euler angles in degrees, applied Z, then X, then Y.
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& e) {
  return Euler(e.x, e.y, e.z);
}
// Euler angles of a rotation, each in [0, 360).
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation that turns +Z to forward and +Y toward up; identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = vec3::up);
// Spherical interpolation with the factor clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);

}  // namespace engine
