#pragma once
// The first game controller plugged in (SDL's game controller mapping): its sticks, triggers
// and start button as this frame reads them, and its rumble. Without a controller it reads idle.

#include "engine/core/Math.h"

struct _SDL_GameController;

class Gamepad {
 public:
  struct State {
    engine::Vec2 leftStick{0.0f};  // -1..1, up is +y, zero inside the dead zone
    engine::Vec2 rightStick{0.0f};
    bool fire = false;   // either trigger pulled past halfway
    bool start = false;  // the start (menu) button held
  };

  Gamepad();
  ~Gamepad();
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;

  // Reads the controller (opening one that has been plugged in since).
  State Poll();
  void Rumble(int milliseconds);
  bool connected() const { return controller_ != nullptr; }

 private:
  _SDL_GameController* controller_ = nullptr;
  bool initialised_ = false;
  int framesUntilLookingAgain_ = 0;
};
