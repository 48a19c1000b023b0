/*
 * Each foot has its own particle burst while both share one sound source; whichever reference is
 * unset is skipped without affecting the others.
 */
#include "game/player/Footsteps.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Reflection.h"
#include "engine/render/ParticleBurst.h"

LR_COMPONENT(Footsteps) {
  type.Field("left", &Footsteps::left);
  type.Field("right", &Footsteps::right);
  type.Field("sound", &Footsteps::sound);
  type.Method("Left", &Footsteps::Left);
  type.Method("Right", &Footsteps::Right);
}

void Footsteps::Left() {
  if (left) left->Play();
  if (sound) sound->Play();
}

void Footsteps::Right() {
  if (right) right->Play();
  if (sound) sound->Play();
}
