/*
 * Joins the mixer's listener list on enable and leaves it on disable, when the mixer may already
 * be gone.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"
#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(AudioListener) {}

void AudioListener::OnEnable() {
  Engine::Current().System<AudioMixer>().Add(*this);
}

void AudioListener::OnDisable() {
  if (auto* mixer = Engine::Current().FindSystem<AudioMixer>()) mixer->Remove(*this);
}

}  // namespace engine
