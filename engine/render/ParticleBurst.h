#pragma once
// A simple particle effect: bursts (dust, sparks) or a steady stream (smoke) of camera-facing
// billboards that fly out within a cone around the object's up axis, fall with gravity and
// fade from a start to an end colour and size over their lifetime. Simulated every frame, with
// or without a renderer.

#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class ParticleBurst : public Component {
 public:
  int count = 20;               // particles per burst
  float rate = 0.0f;            // particles per second while playing; 0 for bursts only
  float lifetime = 1.0f;        // seconds
  float lifetimeSpread = 0.2f;  // +- fraction of the lifetime
  float speed = 3.0f;           // metres per second
  float speedSpread = 0.5f;     // +- fraction of the speed
  float spread = 30.0f;         // cone half-angle in degrees around up; 180 for every way
  float size = 0.2f;
  float endSize = 0.05f;
  Color startColor{1.0f, 0.9f, 0.6f, 1.0f};
  Color endColor{1.0f, 0.3f, 0.0f, 0.0f};
  float gravity = 1.0f;  // times the world's gravity
  float drag = 0.0f;     // fraction of the velocity lost per second
  bool playOnAwake = false;
  float duration = 0.0f;  // seconds a stream plays; 0 until stopped
  RenderMode blend = RenderMode::Additive;
  int maxParticles = 1000;
  // One-shot effects clone themselves per use; this lets each clone go once it has faded.
  bool destroyWhenDone = false;

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
  };

  // A burst of `count` particles, and a stream when `rate` is set.
  void Play();
  void Emit(int particles);
  // Ends the stream; live particles fly on.
  void Stop();
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  float SizeAt(const Particle& p) const;
  Color ColorAt(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool played_ = false;
  float playedFor_ = 0;
  float toEmit_ = 0;
  std::minstd_rand random_;
};

}  // namespace engine
