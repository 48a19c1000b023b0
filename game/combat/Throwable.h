#pragma once
// What a thrown special does: a model grows in the hand when the use starts, and at the
// animation's throw frame a projectile leaves along the character's facing with an impulse
// and a spin, and one unit of the special is spent. The last unit takes the special off.

#include "engine/core/Component.h"

class SpecialWeapon;

class Throwable : public engine::Component {
 public:
  engine::Ref<engine::GameObject> projectile;         // template
  engine::Ref<engine::GameObject> projectilePreview;  // template, shown in the hand
  engine::Ref<SpecialWeapon> special;
  float throwForce = 0;
  float throwUpwardForce = 0;
  float throwDelay = 0;  // authored; nothing reads it
  engine::Ref<engine::GameObject> previewProj;

  void Init();
  void Use();
  void Throw();
};
