#include "game/bot/ScreenTask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/KeyCode.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/bot/BotNeeds.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

using engine::InputEvent;

namespace {

// Frames a settling screen is waited for at most, for one that never stands quite still.
constexpr int kSettleFrames = 120;
// Frames after a tap on the close button before the next try; after the last, Back.
constexpr int kCloseRetryFrames = 90;
constexpr int kCloseTaps = 3;
// Taps on a HUD button that should open the screen, and the frames between them.
constexpr int kHudTaps = 3;
constexpr int kHudRetryFrames = 60;

InputEvent Stick(engine::Vec2 push) {
  return {InputEvent::Kind::Stick, 0, push};
}

// Where every element of the screen stands, folded into one number (FNV-1a).
uint64_t LayoutOf(engine::GameObject& screen) {
  uint64_t print = 1469598103934665603ull;
  auto mix = [&](float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);  // the web build's library has no std::bit_cast
    print = (print ^ bits) * 1099511628211ull;
  };
  for (auto* rect : screen.GetComponentsInChildren<engine::RectTransform>()) {
    const engine::Rect r = rect->GetScreenRect();
    mix(r.min.x);
    mix(r.min.y);
    mix(r.size.x);
    mix(r.size.y);
  }
  return print;
}

}  // namespace

bool ScreenTask::IsOpen() const {
  engine::ModalScreen* modal = Modal();
  return modal && modal->isOpen();
}

bool ScreenTask::IsShown() const {
  engine::ModalScreen* modal = Modal();
  return modal && modal->isShown();
}

engine::GameObject* ScreenTask::Screen() const {
  engine::ModalScreen* modal = Modal();
  return modal ? &modal->gameObject() : nullptr;
}

InputEvent ScreenTask::WalkToward(const engine::Vec3& target) {
  Player* player = BotNeeds::ThePlayer();
  PlayerController* controller = player ? player->controller.Get() : nullptr;
  if (!controller) return Stick({0, 0});
  const engine::Transform& root = controller->transform();
  engine::Vec3 to = target - root.position();
  to.y = 0;
  const engine::Vec2 push{glm::dot(to, root.right()), glm::dot(to, root.forward())};
  const float length = glm::length(push);
  return Stick(length > 1e-3f ? push / length : engine::Vec2(0.0f));
}

InputEvent ScreenTask::WalkInto(const engine::GameObject& object) {
  engine::Vec3 target = object.transform().position();
  for (auto* box : object.GetComponents<engine::BoxCollider>())
    if (box->isTrigger) target = object.transform().TransformPoint(box->center);
  return WalkToward(target);
}

bool ScreenTask::TapHudButton(const char* name) {
  if (sinceHudTap_-- > 0) return true;
  if (hudTaps_ >= kHudTaps) return false;
  engine::RectTransform* button = ScreenTaps::FindByName(engine().scene(), name);
  if (!button || !taps_.Tap(*button)) return true;
  ++hudTaps_;
  sinceHudTap_ = kHudRetryFrames;
  return true;
}

bool ScreenTask::Settled() {
  engine::GameObject* screen = Screen();
  if (!screen) return true;
  const uint64_t layout = LayoutOf(*screen);
  stillFor_ = lastLayout_ == layout ? stillFor_ + 1 : 0;
  lastLayout_ = layout;
  return stillFor_ >= 2 || phaseFrames_ >= kSettleFrames;
}

bool ScreenTask::ScrollTo(engine::RectTransform& element) {
  auto* scroll = element.gameObject().GetComponentInParent<engine::ScrollRect>();
  if (!scroll) return false;
  engine::RectTransform* view =
      scroll->viewport ? scroll->viewport.Get() : scroll->GetComponent<engine::RectTransform>();
  if (!view) return false;
  const engine::Rect shown = ScreenTaps::ScreenRect(*view);
  const engine::Rect wanted = ScreenTaps::ScreenRect(element);
  // The content follows the finger: moving it by the gap between the centres brings the
  // element to the middle of the view, a view's span at most per drag.
  engine::Vec2 move = shown.center() - wanted.center();
  move.x =
      scroll->horizontal ? std::clamp(move.x, -shown.width() * 0.8f, shown.width() * 0.8f) : 0.0f;
  move.y =
      scroll->vertical ? std::clamp(move.y, -shown.height() * 0.8f, shown.height() * 0.8f) : 0.0f;
  if (glm::length(move) < 1.0f) return false;
  const engine::Vec2 from = shown.center() - move * 0.5f;
  taps_.Drag(from, from + move);
  return true;
}

bool ScreenTask::Carry(engine::RectTransform& element, engine::RectTransform& target) {
  if (taps_.Drag(element, target)) return true;
  return ScreenTaps::TapPoint(element) ? false : ScrollTo(element);
}

bool ScreenTask::Step(engine::Engine& engine, float, std::vector<InputEvent>& input) {
  engine_ = &engine;
  if (phase_ == Phase::Done) return false;
  ++frames_;
  ++phaseFrames_;
  if (std::exchange(backDown_, false))
    input.push_back({InputEvent::Kind::Key, int(engine::KeyCode::Back), {}, false});
  if (taps_.busy()) {
    taps_.Step(input);
    return true;
  }
  auto enter = [&](Phase next) {
    phase_ = next;
    phaseFrames_ = 0;
    stillFor_ = 0;
    lastLayout_.reset();
  };

  switch (phase_) {
    case Phase::Opening:
      if (IsOpen()) {
        if (std::exchange(walking_, false)) input.push_back(Stick({0, 0}));
        enter(Phase::Working);
        return true;
      }
      if (phaseFrames_ > kOpenFrames || !Open(input)) {
        if (std::exchange(walking_, false)) input.push_back(Stick({0, 0}));
        gaveUp_ = true;
        enter(Phase::Closing);
        return true;
      }
      for (const InputEvent& e : input) walking_ = walking_ || e.kind == InputEvent::Kind::Stick;
      return true;

    case Phase::Working:
      // Some screens close themselves when their work is done (the last level point spent).
      if (!IsOpen()) {
        enter(Phase::Closing);
        return true;
      }
      if (!Settled()) return true;
      if (frames_ > kOpenFrames + kWorkFrames) {
        gaveUp_ = true;
        enter(Phase::Closing);
      } else if (!Act()) {
        enter(Phase::Closing);
      } else {
        // The next gesture waits for what this one set moving.
        stillFor_ = 0;
        lastLayout_.reset();
        phaseFrames_ = 0;
      }
      return true;

    case Phase::Closing: {
      if (!IsShown()) {
        // An ending task adds nothing: a key still to lift goes this frame, the end the next.
        if (!input.empty()) return true;
        enter(Phase::Done);
        return false;
      }
      if (!IsOpen()) return true;  // shrinking away
      const int tries = phaseFrames_ / kCloseRetryFrames;
      if (phaseFrames_ % kCloseRetryFrames != 1) return true;
      engine::GameObject* screen = Screen();
      engine::RectTransform* close =
          screen ? ScreenTaps::FindByName(*screen, "Close Button") : nullptr;
      if (tries < kCloseTaps && close && taps_.Tap(*close)) return true;
      // The phone's back gesture closes the topmost screen.
      input.push_back({InputEvent::Kind::Key, int(engine::KeyCode::Back), {}, true});
      backDown_ = true;
      return true;
    }

    case Phase::Done:
      break;
  }
  return false;
}
