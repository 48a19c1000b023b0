/*
 * Simulates particles on the CPU. Play emits a burst and may start a stream; Update feeds the
 * stream, ages and moves the particles and drops the expired ones, and SizeAt and ColorAt turn a
 * particle's age into its look. They share particles_, which Emit stops filling at maxParticles.
 * Positions are in world space, so particles in flight do not follow the object when it moves.
 */
#include "engine/render/ParticleBurst.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(ParticleBurst) {
  type.Field("count", &ParticleBurst::count);
  type.Field("rate", &ParticleBurst::rate);
  type.Field("lifetime", &ParticleBurst::lifetime);
  type.Field("lifetimeSpread", &ParticleBurst::lifetimeSpread);
  type.Field("speed", &ParticleBurst::speed);
  type.Field("speedSpread", &ParticleBurst::speedSpread);
  type.Field("spread", &ParticleBurst::spread);
  type.Field("size", &ParticleBurst::size);
  type.Field("endSize", &ParticleBurst::endSize);
  type.Field("startColor", &ParticleBurst::startColor);
  type.Field("endColor", &ParticleBurst::endColor);
  type.Field("gravity", &ParticleBurst::gravity);
  type.Field("drag", &ParticleBurst::drag);
  type.Field("playOnAwake", &ParticleBurst::playOnAwake);
  type.Field("duration", &ParticleBurst::duration);
  type.Field("blend", &ParticleBurst::blend);
  type.Field("maxParticles", &ParticleBurst::maxParticles);
  type.Field("destroyWhenDone", &ParticleBurst::destroyWhenDone);
  type.Method("Play", &ParticleBurst::Play);
  type.Method("Stop", &ParticleBurst::Stop);
  type.Method("Emit", &ParticleBurst::Emit);
}

void ParticleBurst::Awake() {
  // Its own numbers: effects must not change the game's random sequence.
  random_.seed(uint32_t(InstanceId() * 2654435761u));
  if (playOnAwake) Play();
}

void ParticleBurst::Play() {
  Emit(count);
  played_ = true;
  playing_ = rate > 0;
  playedFor_ = 0;
  toEmit_ = 0;
}

void ParticleBurst::Stop() {
  playing_ = false;
}

void ParticleBurst::Emit(int n) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const Vec3 origin = transform().position();
  const Quat rotation = transform().rotation();
  // Bounds z below: a spread of 30 degrees gives z from 0.866 to 1, and 180 gives -1 to 1. Equal
  // steps in z cover equal areas of a sphere, so directions do not crowd around the axis.
  const float cosSpread = std::cos(Clamp(spread, 0.0f, 180.0f) * kDeg2Rad);
  for (int i = 0; i < n && int(particles_.size()) < maxParticles; ++i) {
    // Uniform over the spherical cap around up.
    float z = 1 - unit(random_) * (1 - cosSpread);
    float a = unit(random_) * 6.2831853f;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 dir = rotation * Vec3(r * std::cos(a), z, r * std::sin(a));
    float v = speed * (1 + speedSpread * (unit(random_) * 2 - 1));
    float life = lifetime * (1 + lifetimeSpread * (unit(random_) * 2 - 1));
    // The floor of 0.01 s keeps the division by lifetime in SizeAt and ColorAt defined.
    particles_.push_back({origin, dir * v, 0.0f, std::max(life, 0.01f)});
  }
}

void ParticleBurst::Update() {
  const float dt = Time::deltaTime();
  if (playing_) {
    playedFor_ += dt;
    toEmit_ += rate * dt;
    // The fraction is carried over: a rate of 50 with dt 0.03 makes 1.5, so one particle now and
    // 0.5 kept for the next frame.
    int n = int(toEmit_);
    toEmit_ -= float(n);
    Emit(n);
    if (duration > 0 && playedFor_ >= duration) playing_ = false;
  }
  const Vec3 fall = Vec3(0, -9.81f, 0) * gravity * dt;
  // Held at 0 so that strong drag or a long frame stops a particle instead of turning it round.
  const float keep = std::max(0.0f, 1 - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + fall) * keep;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // played_ keeps an effect that is still waiting for its first Play from destroying its object.
  if (destroyWhenDone && played_ && !isAlive()) Destroy(gameObject());
}

float ParticleBurst::SizeAt(const Particle& p) const {
  return size + (endSize - size) * Clamp01(p.age / p.lifetime);
}

Color ParticleBurst::ColorAt(const Particle& p) const {
  return Lerp(startColor, endColor, p.age / p.lifetime);
}

void ParticleBurst::OnEnable() {
  ComponentRegistry<ParticleBurst>::Enter(*this);
}

void ParticleBurst::OnDisable() {
  ComponentRegistry<ParticleBurst>::Leave(*this);
}

}  // namespace engine
