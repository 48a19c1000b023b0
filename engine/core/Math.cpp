/*
 * Moves, smooths, measures and builds vectors and rotations, taking and giving angles in degrees.
 * The functions hold no state: the smoothing ones keep their speed in the caller's velocity, which
 * must be handed back on the next step. Several answer a zero-length vector or a zero angle with a
 * plain fallback instead of dividing by it.
 */
#include "engine/core/Math.h"

namespace engine {

float MoveTowards(float current, float target, float maxDelta) {
  // From 2 towards 10 by at most 3 gives 5, and from 8 it gives exactly 10. A negative maxDelta
  // moves away from the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance still to go caps the speed: the spring chases a nearer goal, current -
  // change, while originalTo keeps the real one for the overshoot test. With an infinite maxSpeed
  // nothing is cut.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  Vec3 goal = current - change;
  Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  Vec3 output = goal + (change + temp) * exp;
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = Vec3(0);
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime) {
  // From 350 to 10 the difference is 20, so the spring aims at 370 and takes the short way. The
  // result isn't wrapped back into 0 to 360.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, deltaTime);
}

float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float angle = Angle(from, to);
  float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
  return angle * sign;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
  float sq = glm::dot(planeNormal, planeNormal);
  if (sq < 1e-15f) return v;
  return v - planeNormal * glm::dot(v, planeNormal) / sq;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float len = glm::length(v);
  return len > maxLength ? v / len * maxLength : v;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, Normalize(axis));
}

Quat Euler(float x, float y, float z) {
  // The rightmost factor turns first. EulerAngles takes rotations apart in this same order, so the
  // two must change together.
  return AngleAxis(y, vec3::up) * AngleAxis(x, vec3::right) * AngleAxis(z, vec3::forward);
}

Vec3 EulerAngles(const Quat& q) {
  // Decompose R = Ry * Rx * Rz, in double so that pitches close to straight up keep their roll.
  glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));  // m[column][row]
  double sx = -m[2][1];
  double cx = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
  // cx is never negative, so x stays within -90 to 90 and a steeper pitch comes back in another
  // form: Euler(100, 0, 0) reads as (80, 180, 180).
  double x = std::atan2(sx, cx);
  double y, z;
  if (cx > 1e-9) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0;
  }
  auto wrap = [](double radians) {
    double r = std::fmod(radians * kRad2Deg, 360.0);
    if (r < 0) r += 360.0;
    float f = static_cast<float>(r);
    // A tiny negative angle plus 360 can round to 360 as a float, which would leave the half-open
    // range.
    return f >= 360.0f ? 0.0f : f;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 z = Normalize(forward);
  if (z == Vec3(0)) return Identity();
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < kEpsilon) {
    // Looking straight along up: pick any perpendicular right.
    x = glm::cross(std::fabs(z.x) < 0.9f ? vec3::right : vec3::forward, z);
  }
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the product is dropped.
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  // Rotations closer than about half a degree read as 0, and RotateTowards then returns its goal
  // at once.
  return d > 1.0f - kEpsilon ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
