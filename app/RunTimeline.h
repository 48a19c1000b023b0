#pragma once
// The run sampled every 30 s of its time, for the soak and balance charts: level, kills,
// deaths, money and the story's quest, what lies about the world (WorldCensus), and the real
// cost: the mean frame time since the last sample and the resident memory.

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

class FrameCost;
class PlayRecord;

class RunTimeline {
 public:
  static constexpr double kPeriod = 30;

  // After each frame: a sample once the run's time reaches the next multiple of kPeriod.
  void AfterFrame(engine::Engine& engine, const PlayRecord* record, FrameCost& cost);
  const nlohmann::json& samples() const { return samples_; }

  // Resident memory in MB; 0 where the system does not tell.
  static double ResidentMegabytes();

 private:
  nlohmann::json samples_ = nlohmann::json::array();
  int taken_ = 0;
};
