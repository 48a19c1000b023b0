#pragma once
// A tiny user-interface world for tests: a screen, a canvas and helpers to add elements and
// to drive fingers and the mouse frame by frame.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

struct UiWorld {
  Engine engine;
  Input& input = engine.System<Input>();
  Canvas* canvas = nullptr;

  explicit UiWorld(Vec2 screen = {1920, 1080}, Vec2 reference = {1920, 1080}) {
    input.SetScreenSize(int(screen.x), int(screen.y));
    canvas = engine.scene().CreateObject("Canvas").AddComponent<Canvas>();
    canvas->referenceResolution = reference;
  }

  RectTransform& root() { return *canvas->GetComponent<RectTransform>(); }

  // A point-anchored element of `size` whose pivot sits `position` from its anchor.
  RectTransform& Element(const std::string& name, RectTransform& parent, Vec2 position, Vec2 size,
                         Vec2 anchor = {0.5f, 0.5f}, bool image = true) {
    GameObject& o = engine.scene().CreateObject(name, &parent.transform());
    auto* rt = o.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    if (image) o.AddComponent<Image>();
    return *rt;
  }
  RectTransform& Element(const std::string& name, Vec2 position, Vec2 size,
                         Vec2 anchor = {0.5f, 0.5f}) {
    return Element(name, root(), position, size, anchor);
  }

  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1 / 60.f);
  }
  // One finger down, along a path one step a frame, and up; a frame after each step.
  void Press(int finger, Vec2 at) {
    input.BeginTouch(finger, at);
    Frame();
  }
  void Move(int finger, Vec2 to) {
    input.MoveTouch(finger, to);
    Frame();
  }
  void Release(int finger) {
    input.EndTouch(finger);
    Frame();
  }
};

}  // namespace engine::testing
