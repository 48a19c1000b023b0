/*
 * Turns each frame's touches and mouse state into calls on handlers. BeginFrame updates the
 * layout, lists the graphics once and runs every pointer through Track, which hit-tests it and
 * passes it on to Press, Drag or Release. A Pointer holds its objects as Refs, and Sync copies
 * them into the plain pointers that handlers see, so it has to run again after handlers that may
 * have destroyed something. A released finger stays in pointers_ until the next BeginFrame, so
 * later code in the same frame can still ask about it.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Joystick.h"

namespace engine {

namespace {

template <class Handler>
bool HasHandler(GameObject& object) {
  // A disabled handler does not count, so the search in FindHandler goes on to the parents.
  for (auto& c : object.components())
    if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The hit object or the first parent with a handler of this kind.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
  for (GameObject* o = start; o; o = o->parentObject())
    if (HasHandler<Handler>(*o)) return o;
  return nullptr;
}

template <class Handler, class Call>
void Send(GameObject* target, Call call) {
  if (!target) return;
  // Handlers may add or remove components: call through a copy.
  for (Handler* h : target->GetComponents<Handler>())
    if (auto* c = dynamic_cast<Component*>(h); c && c->isActiveAndEnabled()) call(*h);
}

}  // namespace

EventSystem::EventSystem() {
  if (Engine::HasCurrent()) Engine::Current().System<Input>();
}

EventSystem* EventSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().FindSystem<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
  EventSystem* es = Current();
  const PointerEventData* p = es ? es->pointer(pointerId) : nullptr;
  return p && p->pointerEnter;
}

// Updates the layout and builds a fresh list on each call, because graphics_ is empty outside
// BeginFrame. That makes it much more work than HitAt.
GameObject* EventSystem::RaycastAt(Vec2 screenPoint) const {
  Scene& scene = Engine::Current().scene();
  UiLayout::Update(scene);
  std::vector<UiGraphic> graphics = UiLayout::Graphics(scene);
  const UiGraphic* hit = UiLayout::HitTest(graphics, screenPoint);
  return hit ? &hit->graphic->gameObject() : nullptr;
}

GameObject* EventSystem::HitAt(Vec2 screenPoint) const {
  const UiGraphic* hit = UiLayout::HitTest(graphics_, screenPoint);
  return hit ? &hit->graphic->gameObject() : nullptr;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return nullptr;
  Sync(it->second);  // an object destroyed since reads as null
  return &it->second.data;
}

void EventSystem::BeginFrame() {
  std::erase_if(pointers_, [](const auto& entry) { return entry.second.gone; });
  Scene& scene = Engine::Current().scene();
  UiLayout::Update(scene);
  const std::vector<Touch>& touches = Input::Current().touches();
  // Only a pointer is hit-tested: with none on the glass there is nothing to list.
  if (!touches.empty() || Input::mousePresent()) graphics_ = UiLayout::Graphics(scene);

  std::vector<int> seen;
  for (const Touch& t : touches) {
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    Track(t.fingerId, t.position, t.deltaPosition, t.phase == TouchPhase::Began, ended,
          t.phase == TouchPhase::Canceled);
    seen.push_back(t.fingerId);
  }
  // A finger that vanished without ending (the input was reset) must not stay pressed.
  for (auto& [id, p] : pointers_)
    if (id >= 0 && p.pressed && std::find(seen.begin(), seen.end(), id) == seen.end()) {
      // The test for id >= 0 spares the mouse, which is not among the touches. Releasing as
      // canceled gives the handlers their up and end drag without a click or a drop.
      Release(p, true);
      p.gone = true;
    }

  if (Input::mousePresent()) {
    Vec2 mouse = Input::mousePosition();
    Track(kMousePointer, mouse, mouse - lastMouse_, Input::GetMouseButtonDown(0),
          Input::GetMouseButtonUp(0), false);
    // Track marks any released pointer as gone, but the mouse must stay known to report what it
    // hovers over between presses.
    pointers_[kMousePointer].gone = false;  // the mouse stays, pressed or not
    lastMouse_ = mouse;
  }
  graphics_.clear();

  if (Input::stick() != stick_) {
    stick_ = Input::stick();
    for (Joystick* joystick : ComponentRegistry<Joystick>::Members())
      joystick->SetDirection(stick_);
  }
}

// A press and a release in the same frame both go out, in that order, so a very quick tap still
// clicks. A frame with a release sends no drag, even if the pointer moved.
void EventSystem::Track(int id, Vec2 position, Vec2 delta, bool pressed, bool released,
                        bool canceled) {
  Pointer& p = pointers_[id];
  p.data.pointerId = id;
  p.data.position = position;
  // A finger's landing is not a move, so Drag ignores the frame of the press.
  p.data.delta = pressed ? Vec2(0.0f) : delta;
  p.enter = HitAt(position);
  if (pressed) Press(p);
  if (released) {
    if (p.pressed) Release(p, canceled);
    p.gone = true;
  } else if (p.pressed) {
    Drag(p);
  }
  Sync(p);
}

void EventSystem::Sync(Pointer& p) {
  p.data.pointerPress = p.press.Get();
  p.data.rawPointerPress = p.rawPress.Get();
  p.data.pointerDrag = p.drag.Get();
  p.data.pointerEnter = p.enter.Get();
}

void EventSystem::Press(Pointer& p) {
  p.pressed = true;
  p.data.eligibleForClick = true;
  p.data.dragging = false;
  // Reset before the down handlers run, since one of them may clear it for this press.
  p.data.useDragThreshold = true;
  p.data.pressPosition = p.data.position;
  Sync(p);

  GameObject* hit = p.enter.Get();
  GameObject* pressed = FindHandler<IPointerDownHandler>(hit);
  Send<IPointerDownHandler>(pressed, [&](auto& h) { h.OnPointerDown(p.data); });
  // Without a down handler the click handler takes the press, so a plain button can be clicked.
  if (!pressed) pressed = FindHandler<IPointerClickHandler>(hit);
  p.press = pressed;
  p.rawPress = hit;
  // Looked up apart from the press, so the two may differ: a button in a scroll view takes the
  // press while the view takes the drag. Only an object with an IDragHandler can be dragged; begin
  // and end handlers are sought on that object alone.
  p.drag = FindHandler<IDragHandler>(hit);
}

void EventSystem::Drag(Pointer& p) {
  if (!p.drag || p.data.delta == Vec2(0.0f)) return;
  Sync(p);
  if (!p.data.dragging) {
    Vec2 moved = p.data.position - p.data.pressPosition;
    float threshold = p.data.useDragThreshold ? pixelDragThreshold : 0.0f;
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 7) gives 85 and
    // waits, while (6, 8) gives 100 and starts the drag.
    if (glm::dot(moved, moved) < threshold * threshold) return;
    Send<IBeginDragHandler>(p.drag.Get(), [&](auto& h) { h.OnBeginDrag(p.data); });
    p.data.dragging = true;
  }
  // When one object takes both, it keeps its press, and a release over it can still click.
  if (p.press != p.drag) {
    Send<IPointerUpHandler>(p.press.Get(), [&](auto& h) { h.OnPointerUp(p.data); });
    p.data.eligibleForClick = false;
    p.press = nullptr;
    p.rawPress = nullptr;
  }
  Sync(p);
  // Also sent for the move that began the drag, so that distance is not lost.
  Send<IDragHandler>(p.drag.Get(), [&](auto& h) { h.OnDrag(p.data); });
}

// Calls go out as up, click, drop, end drag. The drag fields are cleared last because drop and end
// handlers read pointerDrag, as DragIcon::Dragged does.
void EventSystem::Release(Pointer& p, bool canceled) {
  Sync(p);
  GameObject* hit = p.enter.Get();
  Send<IPointerUpHandler>(p.press.Get(), [&](auto& h) { h.OnPointerUp(p.data); });
  if (!canceled) {
    // The click handler is searched again from what is under the pointer now, so pressing a
    // button's label and releasing over its image still clicks.
    if (p.press && p.press == FindHandler<IPointerClickHandler>(hit) && p.data.eligibleForClick)
      Send<IPointerClickHandler>(p.press.Get(), [&](auto& h) { h.OnPointerClick(p.data); });
    if (p.drag && p.data.dragging)
      Send<IDropHandler>(FindHandler<IDropHandler>(hit), [&](auto& h) { h.OnDrop(p.data); });
  }
  p.data.eligibleForClick = false;
  p.press = nullptr;
  p.rawPress = nullptr;
  // The handlers above may have destroyed the dragged object; the end of the drag is then skipped.
  Sync(p);
  if (p.drag && p.data.dragging)
    Send<IEndDragHandler>(p.drag.Get(), [&](auto& h) { h.OnEndDrag(p.data); });
  p.drag = nullptr;
  p.data.dragging = false;
  p.pressed = false;
  Sync(p);
}

}  // namespace engine
