#pragma once
// How many of the things that come and go are in the world now: zombies (the falling ones
// too), pickups lying about, and effects (particle emitters, trails, damage numbers and the
// sounds playing). What should come and go but piles up shows here first.

namespace engine {
class Engine;
}

struct WorldCensus {
  int zombies = 0;
  int pickups = 0;
  int effects = 0;

  static WorldCensus Take(engine::Engine& engine);
};
