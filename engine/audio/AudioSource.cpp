/*
 * Turns a component's settings into voices of the AudioMixer, which does the playing and counts
 * down the repeats. Play and PlayOneShot meet in Begin, which copies the settings into a Sound;
 * volume alone is left for the mixer to read live. Enabling, playing, stopping and disabling also
 * enter the source in the mixer's countdown or take it out.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace engine {

LR_ENUM(AudioGroup, {"Master", AudioGroup::Master}, {"Effects", AudioGroup::Effects},
        {"Music", AudioGroup::Music});

LR_COMPONENT(AudioSource) {
  type.Field("clip", &AudioSource::clip);
  type.Field("group", &AudioSource::group);
  type.Field("volume", &AudioSource::volume);
  type.Field("pitch", &AudioSource::pitch);
  type.Field("pitchSpread", &AudioSource::pitchSpread);
  type.Field("loop", &AudioSource::loop);
  type.Field("playOnAwake", &AudioSource::playOnAwake);
  type.Field("spatial", &AudioSource::spatial);
  type.Field("minDistance", &AudioSource::minDistance);
  type.Field("maxDistance", &AudioSource::maxDistance);
  type.Field("repeatMin", &AudioSource::repeatMin);
  type.Field("repeatMax", &AudioSource::repeatMax);
  type.Method("Play", &AudioSource::Play);
  type.Method("Stop", &AudioSource::Stop);
  type.Method("PlayOneShot", &AudioSource::PlayOneShot);
}

void AudioSource::Awake() {
  // Its own numbers: sounds must not change the game's random sequence.
  random_.seed(uint32_t(InstanceId() * 2654435761u));
}

void AudioSource::OnEnable() {
  held_ = false;
  // Must come before CountRepeats, which copies this value into the mixer's list. Starting the
  // range at 0 spreads out sources enabled together.
  untilRepeat_ = NextRepeat(0);
  CountRepeats(repeatMax > 0);
  if (playOnAwake) Play();
}

void AudioSource::CountRepeats(bool on) {
  // A slot of 0 or more means already counted. This guard keeps a source from being listed twice,
  // or removed when it has no slot.
  if (on == (repeatSlot_ >= 0)) return;
  if (on)
    Engine::Current().System<AudioMixer>().CountRepeats(*this);
  else if (auto* mixer = Engine::Current().FindSystem<AudioMixer>())
    mixer->StopCounting(*this);
}

void AudioSource::OnDisable() {
  CountRepeats(false);
  if (auto* mixer = Engine::Current().FindSystem<AudioMixer>()) mixer->Stop(*this);
}

void AudioSource::Play() {
  held_ = false;
  // Comes before the clip test, so the countdown runs even while there is no clip.
  if (enableCallMade()) CountRepeats(repeatMax > 0);
  if (!clip) return;
  // A loop replaces all voices of this source; other sounds overlap those still playing.
  if (loop) Engine::Current().System<AudioMixer>().Stop(*this);
  Begin(*clip, loop);
}

void AudioSource::Stop() {
  held_ = true;
  // The time left is written back to untilRepeat_: stopped with 3 seconds to go, the countdown
  // resumes at 3 on Play.
  CountRepeats(false);
  if (auto* mixer = Engine::Current().FindSystem<AudioMixer>()) mixer->Stop(*this);
}

void AudioSource::PlayOneShot(std::string clipPath) {
  if (const SoundClip* sound = Engine::Current().System<AudioMixer>().LoadClip(clipPath))
    Begin(*sound, false);
}

bool AudioSource::isPlaying() const {
  auto* mixer = Engine::Current().FindSystem<AudioMixer>();
  return mixer && mixer->IsPlaying(*this);
}

void AudioSource::PlayClipAtPoint(const std::string& clipPath, const Vec3& position, float volume) {
  AudioMixer& mixer = Engine::Current().System<AudioMixer>();
  AudioMixer::Sound sound;
  // May be null, which the mixer's Play ignores. No source is set, so nothing but its own end or a
  // lack of voices cuts the sound short.
  sound.clip = mixer.LoadClip(clipPath);
  sound.volume = volume;
  sound.spatial = true;
  sound.position = position;
  mixer.Play(sound);
}

void AudioSource::Begin(const SoundClip& sound, bool loops) {
  if (!isActiveAndEnabled()) return;
  AudioMixer::Sound s;
  s.clip = &sound;
  s.group = group;
  s.pitch = pitch;
  // Pitch 2 with a spread of 0.1 gives 1.8 to 2.2, drawn anew for each sound.
  if (pitchSpread > 0)
    s.pitch *= 1 + std::uniform_real_distribution<float>(-pitchSpread, pitchSpread)(random_);
  s.loop = loops;
  s.spatial = spatial;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  s.source = this;
  Engine::Current().System<AudioMixer>().Play(s);
}

float AudioSource::NextRepeat(float from) {
  if (repeatMax <= 0) return 0;
  // The upper bound never falls below the lower: from 4 with repeatMax 10 draws 4 to 10, while
  // from 12 gives 12.
  return std::uniform_real_distribution<float>(from, std::max(from, repeatMax))(random_);
}

}  // namespace engine
