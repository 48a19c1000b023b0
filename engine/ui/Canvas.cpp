/*
 * Works out a canvas's scale, size and sorting order from the current screen and its parents.
 * Nothing is cached, so a resize or a new parent counts from the next call. Nested canvases take
 * their scale from the root.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LR_COMPONENT(Canvas) {
  type.Field("referenceResolution", &Canvas::referenceResolution);
  type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  type.Field("sortingOrder", &Canvas::sortingOrder);
  type.Field("overrideSorting", &Canvas::overrideSorting);
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  // A canvas is what pointers are delivered to: make sure someone delivers them.
  Engine::Current().System<EventSystem>();
}

void Canvas::OnEnable() {
  ComponentRegistry<Canvas>::Enter(*this);
}

void Canvas::OnDisable() {
  ComponentRegistry<Canvas>::Leave(*this);
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return rootCanvas().scaleFactor();
  Vec2 screen = Input::screenSize();
  // A broken reference size would divide by zero: fall back to one pixel per unit.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1.0f;
  // Blending logarithms treats doubling and halving evenly. For a 1000 x 500 reference on a 2000 x
  // 500 screen the logs are 1 and 0: match 0 gives 2, match 1 gives 1, and 0.5 gives about 1.41.
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(logWidth, logHeight, matchWidthOrHeight));
}

Vec2 Canvas::size() const {
  return Input::screenSize() / scaleFactor();
}

// The walk goes on past the nearest canvas, so the topmost one wins.
Canvas& Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (GameObject* o = gameObject().parentObject(); o; o = o->parentObject())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return *root;
}

bool Canvas::isRootCanvas() const {
  for (GameObject* o = gameObject().parentObject(); o; o = o->parentObject())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

int Canvas::effectiveSortingOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  // Not being a root means a canvas exists above; the recursion ends at an overriding canvas or
  // the root.
  return gameObject().parentObject()->GetComponentInParent<Canvas>()->effectiveSortingOrder();
}

}  // namespace engine
