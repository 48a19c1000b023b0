/*
 * Turns progress t into an eased fraction with one stateless formula per curve, each going from 0
 * to 1 as t does, up to float rounding; t is not clamped.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas that meet at 1: the first lands at t = 1/2.75, and the later ones dip to 0.75,
// 0.9375 and 0.984375, each centred by shifting t.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
  const float s = kBackOvershoot;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack:
      // Negative until t passes s / (s + 1), about 0.63: t = 0.5 gives about -0.088.
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      float s2 = s * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
      // Both halves give 0.5 at u = 1, so the curve has no jump.
      u -= 2;
      return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    case Ease::OutBounce:
      return OutBounce(t);
  }
  // A value matching no case eases linearly.
  return t;
}

}  // namespace engine
