#pragma once
// The scene's sound: the voices now playing, mixed into a stereo float buffer on demand. An
// output (the sound device, or a test) pulls the mix with Render; without one, each frame's
// time passes without mixing, so that headless runs end their sounds as a device would.
//
// A spatial sound falls off with its distance from the listener (the AudioListener enabled
// last, on the camera) and pans by the side it is on; without a listener it plays centred at
// full level. Each voice's gain glides across a rendered block, so moving sources do not click.
// Kept small and our own: it must mix headlessly into a buffer for the tests, with the groups
// and the 3D rules of this engine.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioGroup.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class AudioListener;
class AudioSource;

struct StereoGain {
  float left = 1;
  float right = 1;
};

class AudioMixer : public EngineSystem {
 public:
  static constexpr int kOrder = 900;  // after the systems that move things
  static constexpr int kSampleRate = SoundClip::kSampleRate;
  static constexpr size_t kMaxVoices = 64;

  // One sound to start: everywhere (not spatial), at a point, or at a source, which it follows
  // and whose volume it reads as long as it plays.
  struct Sound {
    const SoundClip* clip = nullptr;
    AudioGroup group = AudioGroup::Effects;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = false;
    Vec3 position{0.0f};
    float minDistance = 1;   // metres heard at full level
    float maxDistance = 30;  // metres from which it is silent
    AudioSource* source = nullptr;
  };

  // When all voices are busy, the oldest sound that does not loop makes way.
  void Play(const Sound& sound);
  void Stop(const AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;
  size_t voiceCount() const { return voices_.size(); }

  // 0 silences the group, 1 leaves it as authored.
  void SetVolume(AudioGroup group, float volume);
  float GetVolume(AudioGroup group) const;

  void Add(AudioListener& listener);
  void Remove(const AudioListener& listener);
  AudioListener* listener() const;

  // How loud a spatial sound at `position` reaches each ear, before group volumes.
  StereoGain SpatialGain(const Vec3& position, float minDistance, float maxDistance) const;

  // Mixes the next stereo frames into `stereo` (left, right interleaved; overwritten) and
  // moves the voices on.
  void Render(std::span<float> stereo);
  // Moves the voices on by `frames` without mixing.
  void Skip(size_t frames);

  // The clip at `path` below the assets folder; a missing or broken one is named in the log
  // once and gives nullptr.
  const SoundClip* LoadClip(const std::string& path);

  // True while an output pulls the mix; else each frame's real time passes by itself.
  bool pulled = false;

  ~AudioMixer() override;
  void AfterUpdate() override;
  void EndFrame() override;

 private:
  friend class AudioSource;
  // The repeating sources' countdowns, packed here: a frame counts a thousand zombies' groans
  // down in one pass over this instead of calling on each source.
  struct Repeating {
    AudioSource* source;
    float untilRepeat;
  };
  void CountRepeats(AudioSource& source);
  void StopCounting(AudioSource& source);
  std::vector<Repeating> repeating_;

  struct Voice {
    Sound sound;
    Ref<AudioSource> source;
    double cursor = 0;  // in clip samples
    StereoGain gain;
    bool started = false;  // has been mixed once, so its gain glides from there
  };
  StereoGain TargetGain(const Voice& voice) const;
  // Moves a voice on; false once it has ended.
  bool Advance(Voice& voice, size_t frames) const;

  std::vector<Voice> voices_;
  std::vector<Ref<AudioListener>> listeners_;
  float volumes_[3] = {1, 1, 1};
  double unmixed_ = 0;  // frames of time owed to Skip
  std::unordered_set<std::string> missing_;
};

}  // namespace engine
