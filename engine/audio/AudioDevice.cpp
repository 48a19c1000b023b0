#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Loud mixes bend smoothly into the last tenth below full scale instead of cracking.
float SoftClip(float x) {
  constexpr float knee = 0.9f;
  const float a = std::abs(x);
  if (a <= knee) return x;
  const float over = (a - knee) / (1 - knee);
  return std::copysign(knee + (1 - knee) * std::tanh(over), x);
}

}  // namespace

AudioDevice::AudioDevice(AudioMixer& mixer) : mixer_(mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound (") + SDL_GetError() + "); playing silently");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  // No callback: the frame queues what it mixed, so the mixer stays on the main thread.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  mixer_.pulled = true;
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixer_.pulled = false;
}

void AudioDevice::EndFrame() {
  if (device_ == 0 || paused_) return;
  // Enough for this frame's length again plus a margin, so a slower frame still finds sound.
  const float ahead = kLatency + std::min(Time::unscaledDeltaTime(), 0.2f);
  const size_t wanted = size_t(ahead * AudioMixer::kSampleRate);
  const size_t queued = SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float));
  if (queued >= wanted) return;
  block_.resize((wanted - queued) * 2);
  mixer_.Render(block_);
  for (float& s : block_) s = SoftClip(s);
  SDL_QueueAudio(device_, block_.data(), uint32_t(block_.size() * sizeof(float)));
}

void AudioDevice::OnApplicationPause(bool paused) {
  if (device_ == 0) return;
  // In the background the queue is dropped and time passes unheard, as it does headless.
  paused_ = paused;
  mixer_.pulled = !paused;
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  if (paused) SDL_ClearQueuedAudio(device_);
}

}  // namespace engine
