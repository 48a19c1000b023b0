/*
 * Keeps a list of playing voices and moves it on in one of two ways: an output pulls Render, or,
 * with pulled false, EndFrame turns real time into Skip. Both drop a voice once Advance reports
 * its end, and gains are worked out afresh from the groups, source and listener for each rendered
 * block. Apart from the voices, AfterUpdate counts repeating sources down by game time and calls
 * their Play, which comes back here as a new voice. Each counted source stores its slot in
 * repeating_, so the two must change together.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"

namespace engine {

void AudioMixer::Play(const Sound& sound) {
  if (!sound.clip || sound.clip->samples.empty()) return;
  // New voices go to the back and erasing keeps the order, so the first match is the oldest. If
  // all 64 voices loop, the new sound is dropped.
  if (voices_.size() >= kMaxVoices) {
    auto oldest =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.sound.loop; });
    if (oldest == voices_.end()) return;
    voices_.erase(oldest);
  }
  Voice voice;
  voice.sound = sound;
  // The Ref turns null when the source is destroyed, while the raw pointer in sound stays set and
  // only tells that there was one; it must not be followed.
  voice.source = sound.source;
  // A pitch above 0 keeps the cursor moving forward, so a sound that does not loop reaches its
  // end.
  voice.sound.pitch = std::max(sound.pitch, 0.01f);
  voices_.push_back(voice);
}

void AudioMixer::Stop(const AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) { return v.source == &source; });
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.source == &source; });
}

void AudioMixer::SetVolume(AudioGroup group, float volume) {
  volumes_[int(group)] = Clamp01(volume);
}

float AudioMixer::GetVolume(AudioGroup group) const {
  return volumes_[int(group)];
}

void AudioMixer::Add(AudioListener& listener) {
  // Taking it out first moves a listener added again to the back, where listener() looks first.
  Remove(listener);
  listeners_.push_back(&listener);
}

void AudioMixer::Remove(const AudioListener& listener) {
  std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l == &listener; });
}

AudioListener* AudioMixer::listener() const {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
    if (*it) return it->Get();
  return nullptr;
}

StereoGain AudioMixer::SpatialGain(const Vec3& position, float minDistance,
                                   float maxDistance) const {
  const AudioListener* ear = listener();
  if (!ear) return {};
  const Vec3 to = position - ear->transform().position();
  const float d = glm::length(to);
  // With distances 1 and 30, a sound 2 away has level 0.5; at 27 it has 1/27, halved by the fade
  // that runs from 24 to 30. Leaving here also keeps the fade's divisor above zero, even if
  // minDistance exceeds maxDistance.
  if (d >= maxDistance) return {0, 0};
  // The level halves as the distance doubles, and fades out over the last fifth of the
  // range so that nothing stops abruptly at its edge.
  float level = d <= minDistance ? 1.0f : minDistance / d;
  const float fadeFrom = std::max(minDistance, 0.8f * maxDistance);
  if (d > fadeFrom) level *= (maxDistance - d) / (maxDistance - fadeFrom);
  // Equal power across the ears; straight ahead (or at the ear) is 1 on both.
  const float side = d > kEpsilon ? glm::dot(to / d, ear->transform().right()) : 0.0f;
  // Maps side from -1..1 to 0..pi/2. Fully right gives 0 on the left and about 1.41 on the right;
  // the factor of root two makes the centre 1 rather than 0.71.
  const float angle = (side + 1) * 0.25f * 3.14159265f;
  return {level * std::cos(angle) * 1.41421356f, level * std::sin(angle) * 1.41421356f};
}

StereoGain AudioMixer::TargetGain(const Voice& v) const {
  const Sound& s = v.sound;
  float level = volumes_[int(AudioGroup::Master)] * s.volume;
  // A sound directly under Master is scaled by it once, not twice. Master 0.5, Effects 0.5 and
  // volume 0.8 give 0.2.
  if (s.group != AudioGroup::Master) level *= volumes_[int(s.group)];
  AudioSource* source = v.source.Get();
  if (source) level *= source->volume;
  if (!s.spatial) return {level, level};
  const Vec3 at = source ? source->transform().position() : s.position;
  const StereoGain g = SpatialGain(at, s.minDistance, s.maxDistance);
  return {g.left * level, g.right * level};
}

bool AudioMixer::Advance(Voice& v, size_t frames) const {
  // A sound that belongs to a source ends with it.
  if (v.sound.source && !v.source) return false;
  const double length = double(v.sound.clip->samples.size());
  v.cursor += double(frames) * v.sound.pitch;
  if (v.cursor < length) return true;
  if (!v.sound.loop) return false;
  // The remainder is kept so the loop stays in time: at 990 of 1000 samples, 20 frames at pitch 1
  // lead to 10.
  v.cursor = std::fmod(v.cursor, length);
  return true;
}

void AudioMixer::Render(std::span<float> stereo) {
  std::fill(stereo.begin(), stereo.end(), 0.0f);
  const size_t frames = stereo.size() / 2;
  if (frames == 0) return;
  std::erase_if(voices_, [&](Voice& v) {
    if (v.sound.source && !v.source) return true;
    const StereoGain to = TargetGain(v);
    // A voice's first block starts at its full target gain, so the attack of the sound is not
    // faded in.
    const StereoGain from = v.started ? v.gain : to;
    v.gain = to;
    v.started = true;
    // Silence must hold at both ends of the block; a voice that has just become silent is still
    // mixed once to glide down to 0.
    if (to.left == 0 && to.right == 0 && from.left == 0 && from.right == 0)
      return !Advance(v, frames);

    const std::vector<float>& s = v.sound.clip->samples;
    const size_t n = s.size();
    const double step = v.sound.pitch;
    double c = v.cursor;
    for (size_t f = 0; f < frames; ++f) {
      if (c >= double(n)) {
        if (!v.sound.loop) return true;
        c = std::fmod(c, double(n));
      }
      const size_t i = size_t(c);
      // Linear interpolation: cursor 2.25 gives three quarters of sample 2 and one quarter of
      // sample 3. Past the last sample a loop blends into its first and other sounds into silence.
      const float next = i + 1 < n ? s[i + 1] : (v.sound.loop ? s[0] : 0.0f);
      const float x = s[i] + (next - s[i]) * float(c - double(i));
      const float t = float(f + 1) / float(frames);
      stereo[2 * f] += x * (from.left + (to.left - from.left) * t);
      stereo[2 * f + 1] += x * (from.right + (to.right - from.right) * t);
      c += step;
    }
    v.cursor = c;
    // Zero frames: the cursor has already moved, so this only wraps it or ends the voice.
    return !Advance(v, 0);
  });
}

void AudioMixer::Skip(size_t frames) {
  std::erase_if(voices_, [&](Voice& v) { return !Advance(v, frames); });
}

const SoundClip* AudioMixer::LoadClip(const std::string& path) {
  if (missing_.contains(path)) return nullptr;
  try {
    return Engine::Current().System<AssetDatabase>().Load<SoundClip>(path);
  } catch (const LoadError& e) {
    missing_.insert(path);
    Log::Error(e.what());
    return nullptr;
  }
}

AudioMixer::~AudioMixer() {
  // Sources may outlive the mixer; with the slot at -1 they no longer count as listed here.
  for (const Repeating& r : repeating_) r.source->repeatSlot_ = -1;
}

void AudioMixer::CountRepeats(AudioSource& source) {
  source.repeatSlot_ = int(repeating_.size());
  repeating_.push_back({&source, source.untilRepeat_});
}

// The source must be listed. The last entry fills the gap: removing slot 1 of 4 moves entry 3 to
// slot 1, and its source is told the new slot.
void AudioMixer::StopCounting(AudioSource& source) {
  const auto slot = size_t(source.repeatSlot_);
  source.untilRepeat_ = repeating_[slot].untilRepeat;  // held: goes on from there on Play
  source.repeatSlot_ = -1;
  repeating_[slot] = repeating_.back();
  repeating_.pop_back();
  if (slot < repeating_.size()) repeating_[slot].source->repeatSlot_ = int(slot);
}

void AudioMixer::AfterUpdate() {
  const float dt = Time::deltaTime();
  for (size_t i = 0; i < repeating_.size();) {
    Repeating& r = repeating_[i];
    r.untilRepeat -= dt;
    if (r.untilRepeat > 0) {
      ++i;
      continue;
    }
    AudioSource& source = *r.source;
    if (source.repeatMax <= 0) {  // turned off since: done until Play
      // Another entry may now sit at i, so i is not advanced.
      StopCounting(source);
      continue;
    }
    // Drawn before Play, which finds the source already counted and leaves the list alone, so r
    // stays valid.
    r.untilRepeat = source.NextRepeat(source.repeatMin);
    source.Play();
    ++i;
  }
}

void AudioMixer::EndFrame() {
  if (pulled) return;
  unmixed_ += double(Time::unscaledDeltaTime()) * kSampleRate;
  const size_t frames = size_t(unmixed_);
  // The fraction is carried over: 735.5 frames owed skip 735 and leave 0.5 for the next frame.
  unmixed_ -= double(frames);
  Skip(frames);
}

}  // namespace engine
