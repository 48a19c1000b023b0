#pragma once
// A sound made from data: a JSON description of layers (see SoundLayer) that is synthesised
// into mono samples when the asset loads, so designers author sounds without audio files.
//
//   {"type": "SoundClip", "duration": 0.3, "gain": 0.8,
//    "layers": [{"wave": "Noise", "decay": 0.1, "sustain": 0, "filter": "LowPass",
//                "cutoff": 900, "cutoffEnd": 300}]}
//
// A `seamless` clip is made to loop: its last `loopFade` seconds are faded into its start.

#include <vector>

#include "engine/audio/SoundLayer.h"
#include "engine/data/Reflection.h"

namespace engine {

class SoundClip : public Asset {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr float kMaxDuration = 30.0f;

  float duration = 1.0f;  // seconds
  float gain = 1.0f;
  bool seamless = false;
  float loopFade = 0.25f;  // seconds
  int seed = 1;            // of the noise, so a clip sounds the same every time
  std::vector<SoundLayer> layers;

  std::vector<float> samples;  // mono, at kSampleRate

  // Checks the description, naming the faulty field, and synthesises the samples.
  void OnLoaded(LoadContext& ctx) override;
  // Fills `samples` from the description (which must be valid).
  void Synthesize();
  float seconds() const { return float(samples.size()) / kSampleRate; }
};

}  // namespace engine
