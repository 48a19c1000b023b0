/*
 * Collects input events between frames and turns them into the state that the static readers
 * report. The injection calls queue touch, mouse and key changes, and BeginFrame applies them, so
 * readers see one steady picture for the whole frame. Each finger and button shows at most one
 * phase change or press or release a frame; what comes too soon goes back into its queue, in
 * order, for the next frame. The stick keeps just its latest value, and the screen size skips the
 * queue. Mouse buttons and keys share the array buttons_, with the mouse buttons first.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Below kMouseButtons, so ApplyButtonEvents counts pointer moves as mouse events; it is not an
// index into buttons_.
constexpr int kMouseChannel = -1;
}

Input& Input::Current() {
  return Engine::Current().System<Input>();
}

int Input::touchCount() {
  return static_cast<int>(Current().touches_.size());
}
// The reference points into touches_, which the next BeginFrame rebuilds, so copy the touch to
// keep it longer.
const Touch& Input::GetTouch(int index) {
  return Current().touches_.at(index);
}
// A finger that was lifted is still found during the one frame in which its phase is Ended or
// Canceled.
const Touch* Input::FindTouch(int fingerId) {
  for (const Touch& t : Current().touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}
Vec2 Input::mousePosition() {
  return Current().mousePosition_;
}
bool Input::mousePresent() {
  return Current().mousePresent_;
}
bool Input::GetMouseButton(int button) {
  return Current().MouseButton(button).held;
}
bool Input::GetMouseButtonDown(int button) {
  return Current().MouseButton(button).down;
}
bool Input::GetMouseButtonUp(int button) {
  return Current().MouseButton(button).up;
}
bool Input::GetKey(KeyCode key) {
  return Current().Key(key).held;
}
bool Input::GetKeyDown(KeyCode key) {
  return Current().Key(key).down;
}
bool Input::GetKeyUp(KeyCode key) {
  return Current().Key(key).up;
}
bool Input::GetKey(std::string_view name) {
  return GetKey(NamedKey(name));
}
bool Input::GetKeyDown(std::string_view name) {
  return GetKeyDown(NamedKey(name));
}
bool Input::GetKeyUp(std::string_view name) {
  return GetKeyUp(NamedKey(name));
}
Vec2 Input::stick() {
  return Current().stick_;
}
int Input::screenWidth() {
  return Current().screenWidth_;
}
int Input::screenHeight() {
  return Current().screenHeight_;
}
Vec2 Input::screenSize() {
  return Vec2(Current().screenWidth_, Current().screenHeight_);
}

// An index out of range reads as a button that is never pressed.
const Input::Button& Input::MouseButton(int button) const {
  static const Button none;
  return button >= 0 && button < kMouseButtons ? buttons_[button] : none;
}

const Input::Button& Input::Key(KeyCode key) const {
  static const Button none;
  int k = static_cast<int>(key);
  if (key == KeyCode::None || k < 0 || k >= static_cast<int>(KeyCode::Count)) return none;
  return buttons_[kMouseButtons + k];
}

KeyCode Input::NamedKey(std::string_view name) {
  KeyCode key = KeyFromName(name);
  // None passes harmlessly through both uses: Key reads it as not pressed and SetKey drops it.
  if (key == KeyCode::None) Log::Warning("Input: no key is named '" + std::string(name) + "'");
  return key;
}

// ---- Injection ----

void Input::Apply(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::TouchBegin:
      BeginTouch(e.id, e.value);
      break;
    case Kind::TouchMove:
      MoveTouch(e.id, e.value);
      break;
    case Kind::TouchEnd:
      EndTouch(e.id);
      break;
    case Kind::TouchCancel:
      CancelTouch(e.id);
      break;
    case Kind::MousePosition:
      SetMousePosition(e.value);
      break;
    case Kind::MouseButton:
      SetMouseButton(e.id, e.down);
      break;
    case Kind::Key:
      SetKey(KeyCode(e.id), e.down);
      break;
    case Kind::Stick:
      SetStick(e.value);
      break;
    case Kind::ScreenSize:
      SetScreenSize(int(e.value.x), int(e.value.y));
      break;
    case Kind::Background:
      break;
  }
}

void Input::BeginTouch(int fingerId, Vec2 position) {
  touchEvents_.push_back({EventKind::Begin, fingerId, position});
}
void Input::MoveTouch(int fingerId, Vec2 position) {
  touchEvents_.push_back({EventKind::Move, fingerId, position});
}
void Input::EndTouch(int fingerId) {
  touchEvents_.push_back({EventKind::End, fingerId});
}
void Input::CancelTouch(int fingerId) {
  touchEvents_.push_back({EventKind::Cancel, fingerId});
}

void Input::SetMouse(Vec2 position, bool buttonDown) {
  SetMousePosition(position);
  SetMouseButton(0, buttonDown);
}

void Input::SetMousePosition(Vec2 position) {
  buttonEvents_.push_back({EventKind::Point, kMouseChannel, position});
}

void Input::SetMouseButton(int button, bool down) {
  // ApplyButtonEvents uses the channel as an index without checking it, so bad buttons are dropped
  // here.
  if (button < 0 || button >= kMouseButtons) return;
  buttonEvents_.push_back({down ? EventKind::Press : EventKind::Release, button});
}

void Input::SetKey(KeyCode key, bool down) {
  if (key == KeyCode::None || key == KeyCode::Count) return;
  buttonEvents_.push_back(
      {down ? EventKind::Press : EventKind::Release, kMouseButtons + static_cast<int>(key)});
}

void Input::SetKey(std::string_view name, bool down) {
  SetKey(NamedKey(name), down);
}

void Input::SetStick(Vec2 direction) {
  // Not queued: of several calls between two frames the last one wins, and it holds until the next
  // call.
  nextStick_ = direction;
}

void Input::SetScreenSize(int width, int height) {
  // At least 1, so that a minimised window's zero size cannot end up as a divisor.
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

void Input::ReleaseAll() {
  for (const Finger& f : fingers_) CancelTouch(f.touch.fingerId);
  for (const Event& e : touchEvents_)
    if (e.kind == EventKind::Begin) CancelTouch(e.channel);
  std::vector<int> release;
  for (int b = 0; b < kButtons; ++b)
    if (buttons_[b].held) release.push_back(b);
  // A press still in the queue needs a release too, or the button would become held after
  // everything was let go. A release too many does no harm, as ApplyButtonEvents skips changes
  // that change nothing.
  for (const Event& e : buttonEvents_)
    if (e.kind == EventKind::Press) release.push_back(e.channel);
  for (int b : release) buttonEvents_.push_back({EventKind::Release, b});
  nextStick_ = Vec2(0.0f);
}

void Input::OnApplicationPause(bool paused) {
  if (paused) ReleaseAll();
}

// ---- The frame ----

void Input::BeginFrame() {
  ApplyTouchEvents();
  ApplyButtonEvents();
  stick_ = nextStick_;
  // Comes last because it needs this frame's touches_ and mousePresent_. When no finger is down,
  // the last position stays.
  if (!mousePresent_ && !touches_.empty()) mousePosition_ = touches_[0].position;
}

// Each finger changes phase at most once a frame: a change that would hide the one before it
// (a tap that begins and ends between two frames) waits for the next frame, with every later
// change of that finger.
void Input::ApplyTouchEvents() {
  // These fingers have shown their final phase for a frame. Removing them before the events are
  // read lets a waiting begin with the same id start a new touch.
  std::erase_if(fingers_, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  for (Finger& f : fingers_) {
    // Taken before any event is applied, so the delta covers all of this frame's moves: from 10 to
    // 14 to 20 gives 10.
    f.previous = f.touch.position;
    f.beganNow = false;
  }

  std::vector<Event> events;
  // The loop puts waiting events back into touchEvents_, so it walks a separate list.
  events.swap(touchEvents_);
  std::vector<int> waiting;
  for (const Event& e : events) {
    if (std::find(waiting.begin(), waiting.end(), e.channel) != waiting.end()) {
      touchEvents_.push_back(e);
      continue;
    }
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.touch.fingerId == e.channel; });
    Finger* f = it == fingers_.end() ? nullptr : &*it;
    bool ended =
        f && (f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled);
    switch (e.kind) {
      case EventKind::Begin:
        if (ended) {
          // The finger ended earlier in this batch; starting it again now would hide that end.
          waiting.push_back(e.channel);
          touchEvents_.push_back(e);
        } else if (f) {
          f->touch.position = e.position;  // a repeated begin of a held finger moves it
        } else {
          fingers_.push_back(
              {{e.channel, e.position, Vec2(0.0f), TouchPhase::Began}, e.position, true});
        }
        break;
      case EventKind::Move:
        if (f && !ended) f->touch.position = e.position;
        break;
      case EventKind::End:
      case EventKind::Cancel:
        // A tap that arrives whole shows Began in this frame and Ended in the next, and its finger
        // is removed in the one after.
        if (f && f->beganNow) {
          waiting.push_back(e.channel);
          touchEvents_.push_back(e);
        } else if (f && !ended) {
          f->touch.phase = e.kind == EventKind::End ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        break;
      default:
        break;
    }
  }

  touches_.clear();
  for (Finger& f : fingers_) {
    Touch& t = f.touch;
    // A new finger may already have moved in this batch, but it has no earlier frame to measure
    // from.
    t.deltaPosition = f.beganNow ? Vec2(0.0f) : t.position - f.previous;
    if (!f.beganNow && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      t.phase = t.deltaPosition != Vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    touches_.push_back(t);
  }
}

// A button changes at most once a frame, so a press and release between two frames shows as
// down in one frame and up in the next. The mouse's later events wait with its buttons.
void Input::ApplyButtonEvents() {
  // down and up last one frame; held stays until an event changes it.
  for (Button& b : buttons_) b.down = b.up = false;

  std::vector<Event> events;
  events.swap(buttonEvents_);
  bool mouseWaiting = false;
  std::vector<int> keysWaiting;
  for (const Event& e : events) {
    bool isMouse = e.channel < kMouseButtons;
    bool waiting =
        isMouse ? mouseWaiting
                : std::find(keysWaiting.begin(), keysWaiting.end(), e.channel) != keysWaiting.end();
    // Nothing here sets it back, so after the first mouse event the pointer no longer follows
    // touches.
    if (isMouse && !waiting) mousePresent_ = true;
    if (!waiting && e.kind == EventKind::Point) {
      mousePosition_ = e.position;
      continue;
    }
    Button* b = e.kind == EventKind::Point ? nullptr : &buttons_[e.channel];
    bool press = e.kind == EventKind::Press;
    // Dropped before the test below, so a repeated press of a held key does not make the key's
    // later events wait.
    if (!waiting && b && b->held == press) continue;  // no change
    if (!waiting && b && !b->down && !b->up) {
      b->held = press;
      (press ? b->down : b->up) = true;
      continue;
    }
    // Reached by a button's second change in a frame and by events already waiting. The mouse
    // waits as a whole, so a move made after a quick click cannot shift the position at which its
    // release is seen. Keys wait one by one: press, release, press of one key takes three frames
    // and does not delay another key.
    if (isMouse)
      mouseWaiting = true;
    else
      keysWaiting.push_back(e.channel);
    buttonEvents_.push_back(e);
  }
}

}  // namespace engine
