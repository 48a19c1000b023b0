#pragma once
// A bot task at one of the game's screens: it opens the screen as a player does (a tap on its
// HUD button, or a walk into its counter), works it through taps and drags, closes it with
// its close button and is over once the screen is gone. Every gesture waits for the screen
// to stand still first (screens grow in, icons fly home, pages glide), so that a touch lands
// where the element really is. A screen that will not open, or work that runs too long, ends
// the task with the screen closed rather than leave the bot standing at it.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/bot/BotTask.h"
#include "game/bot/ScreenTaps.h"

namespace engine {
class ModalScreen;
}

class ScreenTask : public BotTask {
 public:
  // Frames a task may take to open its screen, and to work it.
  static constexpr int kOpenFrames = 900;
  static constexpr int kWorkFrames = 5400;

  bool Step(engine::Engine& engine, float deltaTime, std::vector<engine::InputEvent>& input) final;

  // The screen never opened, or the work ran out of time.
  bool gaveUp() const { return gaveUp_; }

 protected:
  // The screen's modal frame, for the screens that have one: it answers the next three.
  virtual engine::ModalScreen* Modal() const { return nullptr; }
  // The screen is open and takes taps.
  virtual bool IsOpen() const;
  // The screen is still drawn, also while it shrinks away.
  virtual bool IsShown() const;
  // The screen's root, where its close button is looked for.
  virtual engine::GameObject* Screen() const;
  // One frame's try at opening the screen (a tap queued on taps(), a push of the stick);
  // false when it cannot be opened from here.
  virtual bool Open(std::vector<engine::InputEvent>& input) = 0;
  // Queues the next gesture on the open screen; false once there is nothing left to do.
  virtual bool Act() = 0;

  ScreenTaps& taps() { return taps_; }
  engine::Engine& engine() { return *engine_; }
  // Brings an element inside a scroll view into sight with a drag on the view; false when it
  // is in no scroll view or already in sight.
  bool ScrollTo(engine::RectTransform& element);
  // Drags `element` onto `target`, scrolling it into sight first; false when neither can be
  // done.
  bool Carry(engine::RectTransform& element, engine::RectTransform& target);
  // A push of the stick that walks the player straight toward `target` (the stick turns with
  // the player's root, which the look turns).
  static engine::InputEvent WalkToward(const engine::Vec3& target);
  // The same toward the middle of the object's trigger volume (a counter, a station).
  static engine::InputEvent WalkInto(const engine::GameObject& object);
  // Opening by a HUD button of that name: a tap, another after a while if the screen does
  // not open, a few at most; a button still growing in is waited for. False once the taps
  // are used up.
  bool TapHudButton(const char* name);

 private:
  enum class Phase { Opening, Working, Closing, Done };
  // The screen stood still since the frame before.
  bool Settled();

  ScreenTaps taps_;
  engine::Engine* engine_ = nullptr;
  Phase phase_ = Phase::Opening;
  int frames_ = 0;
  int phaseFrames_ = 0;
  int stillFor_ = 0;
  bool walking_ = false;
  bool backDown_ = false;
  int hudTaps_ = 0;
  int sinceHudTap_ = 0;
  bool gaveUp_ = false;
  std::optional<uint64_t> lastLayout_;
};
