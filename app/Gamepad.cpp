/*
 * Keeps at most one SDL controller open and turns it into a plain state on each poll. Poll drops a
 * controller that has gone, looks for another at intervals, and passes both sticks through the
 * same dead zone. Rumble and the destructor work on the handle Poll opened.
 */
#include "app/Gamepad.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace {

constexpr float kDeadZone = 0.2f;

engine::Vec2 Stick(SDL_GameController* c, SDL_GameControllerAxis x, SDL_GameControllerAxis y) {
  // SDL's y grows downwards; the joystick's grows upwards.
  engine::Vec2 v(float(SDL_GameControllerGetAxis(c, x)) / 32767.0f,
                 -float(SDL_GameControllerGetAxis(c, y)) / 32767.0f);
  // The dead zone is round, as it tests the vector and not each axis. A length of 0.6 becomes (0.6
  // - 0.2) / 0.8 = 0.5, and a corner push longer than 1 is cut to 1.
  float length = glm::length(v);
  if (length < kDeadZone) return engine::Vec2(0.0f);
  // Rescaled so that the edge of the dead zone reads 0 rather than jumping to 0.2.
  float scaled = std::min(1.0f, (length - kDeadZone) / (1.0f - kDeadZone));
  return v / length * scaled;
}

}  // namespace

Gamepad::Gamepad() {
  initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepad::~Gamepad() {
  if (controller_) SDL_GameControllerClose(controller_);
  // Quit only after a successful init, since SDL counts the two in pairs.
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Gamepad::State Gamepad::Poll() {
  State state;
  if (!initialised_) return state;
  if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  // The count starts at 0, so the first poll looks at once. It stands still while a controller is
  // open.
  if (!controller_ && --framesUntilLookingAgain_ <= 0) {
    framesUntilLookingAgain_ = 60;  // looking is cheap, but not every frame
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
      if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  }
  if (!controller_) return state;
  state.leftStick = Stick(controller_, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
  state.rightStick = Stick(controller_, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
  constexpr Sint16 kHalfway = 16384;
  state.fire = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kHalfway ||
               SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kHalfway;
  state.start = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_START) != 0;
  return state;
}

void Gamepad::Rumble(int milliseconds) {
  // A negative time would turn into a huge unsigned one.
  if (controller_ && milliseconds > 0)
    SDL_GameControllerRumble(controller_, 0xC000, 0xC000, Uint32(milliseconds));
}
