#pragma once
// The sound card: opened with the window (a headless run makes none), it keeps SDL's queue a
// little ahead of the frame by pulling the mixer on the main thread, so no lock is needed. A
// machine without sound gets one log line and plays silently.

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AudioMixer;

class AudioDevice : public EngineSystem {
 public:
  static constexpr int kOrder = 910;        // after the mixer, and gone before it
  static constexpr float kLatency = 0.05f;  // seconds queued beyond the frame

  explicit AudioDevice(AudioMixer& mixer);
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool isOpen() const { return device_ != 0; }

  void EndFrame() override;
  void OnApplicationPause(bool paused) override;

 private:
  AudioMixer& mixer_;
  uint32_t device_ = 0;
  bool paused_ = false;
  std::vector<float> block_;
};

}  // namespace engine
