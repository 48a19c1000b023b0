/*
 * Draws numbers from a seeded Mersenne Twister, so the same seed and the same order of calls
 * repeat the same results. The free functions share the current engine's source, and a draw by one
 * of them shifts what the others get next.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

float RandomSource::Range(float a, float b) {
  if (a > b) std::swap(a, b);
  // Inclusive of both ends: draw on a closed grid.
  uint32_t r = gen_();
  return a + (b - a) * static_cast<float>(static_cast<double>(r) / 4294967295.0);
}

int RandomSource::Range(int a, int b) {
  // An empty or reversed range gives a without a draw: Range(3, 3) is 3.
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b - 1)(gen_);
}

Vec3 RandomSource::InsideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Points in the corners of the cube are thrown away, which keeps the rest evenly spread but
    // makes the number of draws vary.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 RandomSource::InsideUnitCircle() {
  for (;;) {
    Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 RandomSource::OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    if (glm::length(p) > 0.001f) return glm::normalize(p);
  }
}

namespace Random {
static RandomSource& R() {
  return Engine::Current().random();
}
void InitState(uint32_t seed) {
  R().Seed(seed);
}
float Range(float a, float b) {
  return R().Range(a, b);
}
int Range(int a, int b) {
  return R().Range(a, b);
}
float value() {
  return R().Value();
}
Vec3 insideUnitSphere() {
  return R().InsideUnitSphere();
}
Vec2 insideUnitCircle() {
  return R().InsideUnitCircle();
}
Vec3 onUnitSphere() {
  return R().OnUnitSphere();
}
}  // namespace Random

}  // namespace engine
