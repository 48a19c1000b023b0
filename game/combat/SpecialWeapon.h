#pragma once
// A special such as a grenade, used from its own button: its selection into the special slot
// and the special button. What a use does (the throw, the cooldown) is not built yet: Use and
// UseEvent do nothing today.

#include <string>

#include "engine/core/Component.h"
#include "engine/event/EventList.h"

namespace engine {
class AnimatorController;
}

class Item;

class SpecialWeapon : public engine::Component {
 public:
  engine::EventList<> onUse;
  engine::EventList<> onStartUse;
  std::string image;     // icon; empty on the empty choice
  Item* item = nullptr;  // the ItemSpecial; none on the empty choice
  engine::AnimatorController* controller = nullptr;
  bool readyToUse = true;
  float useCooldown = 0;

  void Use();
  void UseEvent();
  void Select();
  void Deselect();
};
