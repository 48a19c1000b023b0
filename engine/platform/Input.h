#pragma once
// The fingers, mouse, keys and stick as this frame sees them, and the screen size. The
// window, a replay and tests hand it events (or inject changes directly); they show in the
// phases of the next frame:
//
//   auto& input = engine.System<Input>();
//   input.Apply({InputEvent::Kind::TouchBegin, 0, {100, 200}});  // or BeginTouch(0, {100, 200})
//   engine.Frame(1 / 60.f);  // Input::GetTouch(0).phase == TouchPhase::Began
//
// Positions are screen pixels with the origin at the bottom left. The mouse is pointer -1 of
// the user interface; touches are pointers by finger id.

#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input : public EngineSystem {
 public:
  static constexpr int kOrder = -1000;     // before everything else in the frame
  static constexpr int kMouseButtons = 3;  // left, right, middle

  // ---- Reading, through the current engine ----
  static Input& Current();
  // Touches in the order they began; an index out of range throws std::out_of_range.
  static int touchCount();
  static const Touch& GetTouch(int index);
  // The touch of a finger, or null when that finger is not on the screen.
  static const Touch* FindTouch(int fingerId);
  // Without a mouse (a phone) it follows the first touch, as phone engines simulate it.
  static Vec2 mousePosition();
  // A mouse has reported in (a desktop); phones have none.
  static bool mousePresent();
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButtonUp(int button);    // released this frame
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By name ("space", "a", "left shift"); an unknown name logs a warning and reads false.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  // The direction keys or a gamepad push in place of a thumb on the on-screen joystick.
  static Vec2 stick();
  static int screenWidth();
  static int screenHeight();
  static Vec2 screenSize();

  // ---- Injection, for the platform layer and tests ----
  // The one place an event becomes input state. Going to the background is the engine's to
  // tell (Engine::SendApplicationPause reaches OnApplicationPause), so it is left alone here.
  void Apply(const InputEvent& event);
  void BeginTouch(int fingerId, Vec2 position);
  void MoveTouch(int fingerId, Vec2 position);
  void EndTouch(int fingerId);
  void CancelTouch(int fingerId);
  // The position and the left button.
  void SetMouse(Vec2 position, bool buttonDown);
  void SetMousePosition(Vec2 position);
  void SetMouseButton(int button, bool down);
  void SetKey(KeyCode key, bool down);
  void SetKey(std::string_view name, bool down);
  void SetStick(Vec2 direction);
  // Takes effect at once.
  void SetScreenSize(int width, int height);
  // Cancels every touch, releases every button and key and centres the stick: the app lost
  // the player's hands.
  void ReleaseAll();

  const std::vector<Touch>& touches() const { return touches_; }

  void BeginFrame() override;
  void OnApplicationPause(bool paused) override;

 private:
  enum class EventKind { Begin, Move, End, Cancel, Press, Release, Point };
  struct Event {
    EventKind kind;
    int channel;  // finger id for touches, the button index for buttons, kMouseChannel
    Vec2 position{0.0f};
  };
  struct Finger {
    Touch touch;
    Vec2 previous{0.0f};
    bool beganNow = false;
  };
  struct Button {
    bool held = false, down = false, up = false;
  };
  static constexpr int kButtons = kMouseButtons + static_cast<int>(KeyCode::Count);

  void ApplyTouchEvents();
  void ApplyButtonEvents();
  const Button& MouseButton(int button) const;
  const Button& Key(KeyCode key) const;
  static KeyCode NamedKey(std::string_view name);

  std::vector<Event> touchEvents_, buttonEvents_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  Button buttons_[kButtons];
  Vec2 mousePosition_{0.0f};
  Vec2 stick_{0.0f}, nextStick_{0.0f};
  bool mousePresent_ = false;
  int screenWidth_ = 1920;
  int screenHeight_ = 1080;
};

}  // namespace engine
