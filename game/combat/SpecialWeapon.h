#pragma once
// A special such as a grenade, used from its own button: its selection into the special slot
// and the special button, the start of a use (the special's animation replaces the held
// weapon's, which holds its fire meanwhile), the cooldown with the reload indicator on the
// button, and the hand-over to the animation's throw frame.

#include <string>

#include "engine/core/Component.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"

namespace engine {
class AnimatorController;
}

class Item;

class SpecialWeapon : public engine::Component {
 public:
  engine::EventList<> onUse;       // the throw frame
  engine::EventList<> onStartUse;  // the start of a use
  std::string image;               // icon; empty on the empty choice
  Item* item = nullptr;            // the ItemSpecial; none on the empty choice
  engine::AnimatorController* controller = nullptr;
  bool readyToUse = true;
  float useCooldown = 0;

  // Ignored on the empty choice, during the cooldown and with no unit left to throw.
  void Use();
  void UseEvent();
  void Select();
  void Deselect();

  // The item's specialId, 0 on the empty choice.
  int specialId() const;
  // The inventory's units of this special.
  int unitsLeft() const;
  // "x" and the units left, on the special button.
  void ShowUnitsLeft() const;

 private:
  engine::Routine ResetUse();
};
