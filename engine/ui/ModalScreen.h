#pragma once
// A screen over the game that has the player's attention while it is open: opening shows it
// growing from nothing and pauses the game, closing shrinks it away, hides it and resumes.
// While open it takes the input: its backdrop catches the pointer before the controls
// beneath, and Esc or the phone's back gesture reaches the topmost open screen (onBack when
// bound, else Close). Its tweens and its hiding count real time, since the game is paused.
//
//   {"type": "ModalScreen", "ui": "Screen", "onBack": [{"target": ".", "method":
//   "ShopUI.DiactivateUI"}]}

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"

namespace engine {

class ModalScreen : public Component {
 public:
  // How opening and closing a screen pauses the game beneath: the game's own pause switch,
  // set by the game; without one the time scale stops and goes on.
  static inline std::function<void(bool paused)> pauseSwitch;

  Ref<GameObject> ui;  // what is shown; empty: this object
  float shownScale = 1.0f;
  float seconds = 0.45f;
  EventList<> onBack;

  // The topmost open screen (the last opened), or null.
  static ModalScreen* Top();
  // An open screen takes Esc and back this frame (also the one it closed): the pause menu
  // leaves those keys to it.
  static bool TakesBackKey();

  bool isOpen() const { return open_; }
  // Its tree is showing, also while it shrinks away.
  bool isShown() const;
  // Shows it (again, if it was shrinking away) and pauses the game, also when it was open.
  void Open();
  // Shrinks and hides it if it is showing, and resumes the game, also when it was closed.
  void Close();

  void Update() override;
  void OnDestroy() override;

 private:
  GameObject* Shown() const;
  Routine HideAfter(Ref<GameObject> shown, double delay);

  bool open_ = false;
  RoutineHandle hiding_;
};

}  // namespace engine
