#pragma once
// A sound that comes from an object: its clip plays at the object (and follows it) or, when
// not spatial, everywhere alike (the interface, ambient beds). Play is bindable from event
// lists, so attacks, hits and clicks sound without code:
//
//   "onAttack": [{"target": "Rifle", "method": "AudioSource.Play"}]
//   "onClick": [{"target": "Tap Sound", "method": "AudioSource.PlayOneShot",
//                "arg": "sounds/card.json"}]
//
// With repeatMax set it plays by itself every repeatMin to repeatMax seconds of game time
// (first after a random part of repeatMax, so a crowd does not sound in step), until Stop.
// The repeats are set up when it is enabled and on Play.

#include <random>
#include <string>

#include "engine/audio/AudioGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SoundClip;

class AudioSource : public Component {
 public:
  SoundClip* clip = nullptr;
  AudioGroup group = AudioGroup::Effects;
  float volume = 1;  // read while its sounds play, so it can fade them
  float pitch = 1;
  float pitchSpread = 0;  // each play's pitch differs by up to this fraction either way
  bool loop = false;
  bool playOnAwake = false;  // plays whenever it is enabled
  bool spatial = true;
  float minDistance = 1;   // metres heard at full level
  float maxDistance = 30;  // metres from which it is silent
  float repeatMin = 0;     // seconds
  float repeatMax = 0;     // seconds; 0 does not repeat

  // Plays the clip, alongside sounds of earlier plays still ringing; a looping source
  // restarts its one loop instead.
  void Play();
  // Silences every sound of this source and holds its repeats until the next Play.
  void Stop();
  // Plays another clip (a path below the assets folder) once, from this source.
  void PlayOneShot(std::string clipPath);
  bool isPlaying() const;

  // A clip once at a point in the world, with no source to carry it: the one line for code
  // that makes a sound where something happens (an explosion, a pickup).
  static void PlayClipAtPoint(const std::string& clipPath, const Vec3& position, float volume = 1);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioMixer;  // counts the repeats down
  void Begin(const SoundClip& sound, bool loops);
  float NextRepeat(float from);
  // On the mixer's count of repeats while they may come: enabled, not held, repeatMax set.
  void CountRepeats(bool on);

  float untilRepeat_ = 0;  // while counted, the mixer holds the running value
  int repeatSlot_ = -1;    // in the mixer's count
  bool held_ = false;
  std::minstd_rand random_;
};

}  // namespace engine
