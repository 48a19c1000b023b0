#include "app/DesktopControls.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

using engine::InputEvent;
using engine::KeyCode;
using engine::Vec2;
using Kind = InputEvent::Kind;

namespace {

constexpr float kKeyLookSpeed = 700;  // pixels of drag per second
constexpr float kPadLookSpeed = 900;  // at full tilt

// The on-screen control carrying a component of this type name, found by name so that the
// desktop layer needs none of the game's headers.
engine::RectTransform* FindControl(engine::Scene& scene, std::string_view typeName) {
  for (engine::Component* c : scene.FindObjectsOfType<engine::Component>())
    if (c->type() && c->type()->name == typeName) return c->GetComponent<engine::RectTransform>();
  return nullptr;
}

}  // namespace

DesktopControls::DesktopControls(engine::Engine& engine) : engine_(engine) {}

// The lowest id neither held nor lifted this frame: Input would hold a finger that comes down
// in the frame it was lifted back to the next one.
int DesktopControls::BeginFinger(Vec2 position) {
  int id = 0;
  while (std::count(fingers_.begin(), fingers_.end(), id) || liftedThisFrame_.count(id)) ++id;
  fingers_.push_back(id);
  pending_.push_back({Kind::TouchBegin, id, position});
  return id;
}

void DesktopControls::EndFinger(int& finger) {
  if (finger < 0) return;
  pending_.push_back({Kind::TouchEnd, finger});
  std::erase(fingers_, finger);
  liftedThisFrame_.insert(finger);
  finger = -1;
}

void DesktopControls::OnEvent(const InputEvent& e) {
  switch (e.kind) {
    case Kind::MousePosition: {
      const bool moved = e.value != mouse_;
      if (rightHeld_) mouseLook_ += e.value - mouse_;
      mouse_ = e.value;
      pending_.push_back(e);
      if (mouseFinger_ >= 0 && moved) pending_.push_back({Kind::TouchMove, mouseFinger_, mouse_});
      break;
    }
    case Kind::MouseButton:
      if (e.id == 0) {
        // The left button is a finger only: as the mouse too it would press every control
        // twice (once per pointer).
        if (e.down && mouseFinger_ < 0) mouseFinger_ = BeginFinger(mouse_);
        if (!e.down) EndFinger(mouseFinger_);
      } else {
        pending_.push_back(e);
        if (e.id == 1) rightHeld_ = e.down;
      }
      break;
    case Kind::TouchBegin:
      screenFingers_.emplace_back(e.id, BeginFinger(e.value));
      break;
    case Kind::TouchMove:
    case Kind::TouchEnd:
    case Kind::TouchCancel:
      for (auto it = screenFingers_.begin(); it != screenFingers_.end(); ++it) {
        if (it->first != e.id) continue;
        if (e.kind == Kind::TouchMove) {
          pending_.push_back({Kind::TouchMove, it->second, e.value});
        } else {
          int finger = it->second;
          screenFingers_.erase(it);
          EndFinger(finger);
          if (e.kind == Kind::TouchCancel) pending_.back().kind = Kind::TouchCancel;
        }
        break;
      }
      break;
    case Kind::Key:
      if (e.down) {
        keys_.insert(KeyCode(e.id));
      } else {
        keys_.erase(KeyCode(e.id));
      }
      pending_.push_back(e);
      break;
    case Kind::ScreenSize:
      pending_.push_back(e);
      break;
    case Kind::Stick:
    case Kind::Background:
      break;  // the controls' own, not the window's
  }
}

std::vector<InputEvent> DesktopControls::TakeFrame(const Gamepad::State& pad, float deltaTime) {
  FindControls();

  // The joystick handle from the keys and the left stick together, no longer than 1.
  Vec2 move(float(Held(KeyCode::D)) - float(Held(KeyCode::A)),
            float(Held(KeyCode::W)) - float(Held(KeyCode::S)));
  move += pad.leftStick;
  if (float length = glm::length(move); length > 1) move /= length;
  if (move != stick_) {
    stick_ = move;
    pending_.push_back({Kind::Stick, 0, move});
  }

  // Turning: a finger held on the look field, dragged by the arrows, the right stick or the
  // right-button drag.
  Vec2 arrows(float(Held(KeyCode::RightArrow)) - float(Held(KeyCode::LeftArrow)),
              float(Held(KeyCode::UpArrow)) - float(Held(KeyCode::DownArrow)));
  Vec2 drag =
      arrows * kKeyLookSpeed * deltaTime + pad.rightStick * kPadLookSpeed * deltaTime + mouseLook_;
  mouseLook_ = Vec2(0.0f);
  const bool look = arrows != Vec2(0.0f) || pad.rightStick != Vec2(0.0f) || rightHeld_;
  if (look && lookFinger_ < 0) {
    if (PressPoint(lookField_.Get(), lookPosition_)) lookFinger_ = BeginFinger(lookPosition_);
  } else if (look && drag != Vec2(0.0f)) {
    lookPosition_ += drag;
    pending_.push_back({Kind::TouchMove, lookFinger_, lookPosition_});
  } else if (!look) {
    EndFinger(lookFinger_);
  }

  const bool fire = Held(KeyCode::Space) || pad.fire;
  if (fire && fireFinger_ < 0) {
    Vec2 point;
    if (PressPoint(fireButton_.Get(), point)) fireFinger_ = BeginFinger(point);
  } else if (!fire) {
    EndFinger(fireFinger_);
  }

  if (pad.start != padStart_) {
    padStart_ = pad.start;
    pending_.push_back({Kind::Key, int(KeyCode::Escape), Vec2(0.0f), pad.start});
  }

  liftedThisFrame_.clear();
  return std::exchange(pending_, {});
}

void DesktopControls::FindControls() {
  if ((lookField_ && fireButton_) || --framesUntilSearch_ > 0) return;
  framesUntilSearch_ = 60;
  if (!lookField_) lookField_ = FindControl(engine_.scene(), "FixedTouchField");
  if (!fireButton_) fireButton_ = FindControl(engine_.scene(), "ButtonPressed");
}

bool DesktopControls::PressPoint(engine::RectTransform* element, Vec2& point) const {
  if (!element || !element->gameObject().activeInHierarchy()) return false;
  engine::EventSystem* events = engine::EventSystem::Current();
  engine::Rect rect = element->GetScreenRect();
  // The centre first, then points around it, for controls lying on part of the element.
  for (float fy : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f})
    for (float fx : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
      Vec2 p = rect.min + rect.size * Vec2(fx, fy);
      engine::GameObject* hit = events ? events->RaycastAt(p) : nullptr;
      if (!events || (hit && hit->transform().IsChildOf(element->transform()))) {
        point = p;
        return true;
      }
    }
  return false;
}

void DesktopControls::SetBackground(bool inBackground) {
  if (inBackground == background_) return;
  background_ = inBackground;
  pending_.push_back({Kind::Background, 0, Vec2(0.0f), inBackground});
  if (!inBackground) return;
  // The engine's Input has cancelled the touches and released the keys already.
  fingers_.clear();
  screenFingers_.clear();
  keys_.clear();
  mouseFinger_ = lookFinger_ = fireFinger_ = -1;
  rightHeld_ = false;
  padStart_ = false;
  mouseLook_ = Vec2(0.0f);
  if (stick_ != Vec2(0.0f)) {
    stick_ = Vec2(0.0f);
    pending_.push_back({Kind::Stick, 0, stick_});
  }
}
