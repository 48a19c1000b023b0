#pragma once
// Seeded random numbers. Floats in [a, b] inclusive; ints in [a, b) exclusive of b.

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint32_t seed = 1) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }
  float Range(float a, float b);
  int Range(int a, int b);
  float Value() { return Range(0.0f, 1.0f); }
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();
  Vec3 OnUnitSphere();
  std::mt19937& generator() { return gen_; }

 private:
  std::mt19937 gen_;
};

// The current engine's random numbers.
namespace Random {
void InitState(uint32_t seed);
float Range(float a, float b);
int Range(int a, int b);
float value();
Vec3 insideUnitSphere();
Vec2 insideUnitCircle();
Vec3 onUnitSphere();
}  // namespace Random

}  // namespace engine
