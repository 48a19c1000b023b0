#pragma once
// The soak's check after every frame: no object's position and no body's or agent's velocity
// is NaN or infinite. A broken number spreads through physics and navigation within frames,
// so the first frame that shows one names the culprit best.

#include <string>

namespace engine {
class Scene;
}

class SoakCheck {
 public:
  // What is broken, as "the velocity of 'Spawner 3/Zombie' is (nan, 0, 0)"; empty when
  // every number is finite.
  static std::string FindNonFinite(const engine::Scene& scene);
};
