#pragma once
// The desktop controls listed over the game, shown and hidden with F1: a canvas of its own
// above the game's screens that catches no pointer hits.

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class ControlsOverlay {
 public:
  // Builds the overlay, hidden, in the scene.
  explicit ControlsOverlay(engine::Scene& scene);

  void Toggle();
  bool visible() const;

 private:
  engine::Ref<engine::GameObject> root_;
};
