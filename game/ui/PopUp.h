#pragma once
// How the menu's panels appear: shown and grown from nothing with back-out easing, on
// unscaled time, since they open while the game is paused.

namespace engine {
class GameObject;
}

class PopUp {
 public:
  static constexpr float kSeconds = 0.22f;

  static void Show(engine::GameObject& panel);
};
