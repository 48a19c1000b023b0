#pragma once
// One thing the bot is busy with: exploring, fighting, trading at a shop, spending level
// points. Each frame the bot asks its current task for the input a player would give, so the
// bot plays through the same joystick, look field, buttons and screens as a person.

#include <vector>

#include "engine/platform/InputEvent.h"

namespace engine {
class Engine;
}

class BotTask {
 public:
  virtual ~BotTask() = default;
  // Adds this frame's input (touches in screen pixels, the stick) to `input`; false once the
  // task is over, when it adds nothing.
  virtual bool Step(engine::Engine& engine, float deltaTime,
                    std::vector<engine::InputEvent>& input) = 0;
};
