#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (in the browser, the canvas with
// OpenGL ES 3.0), resizable, with fullscreen and vsync switches. Each frame PollEvents() reads what
// SDL has: the size (kept in Display), going to the background and back (focus lost, minimised,
// quit: delivered through Engine::SendApplicationPause), the quit request, and input, handed to
// `onEvent` as input events in drawing-surface pixels (ConnectInput hands them straight to the
// engine's Input).
//
//   auto window = Window::Open({.title = "Ledgerunner", .width = 1280, .height = 720});
//   window->ConnectInput(engine.System<Input>());
//   engine.SetSystem(std::make_unique<Renderer>());
//   while (!window->quitRequested()) { window->PollEvents(); engine.Frame(dt);
//   window->SwapBuffers(); }

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/InputEvent.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Input;

struct WindowOptions {
  std::string title = "Ledgerunner";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool resizable = true;
  bool hidden = false;  // not shown (its image may then not read back)
};

class Window {
 public:
  // Throws std::runtime_error with SDL's reason when no window or GL context can be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void PollEvents();
  void SwapBuffers();
  void SetFullscreen(bool value);
  // False when the driver refuses.
  bool SetVsync(bool value);

  bool quitRequested() const { return quit_; }
  bool inBackground() const { return background_; }
  bool fullscreen() const { return fullscreen_; }
  int width() const { return width_; }  // drawing-surface pixels
  int height() const { return height_; }

  std::function<void(const InputEvent&)> onEvent;
  // Hands every event to `input`, which starts at the window's size.
  void ConnectInput(Input& input);

  // SDL's event as input events (a mouse button comes with the mouse's position first), none
  // for events that are not input. `fingers` keeps SDL's finger ids mapped to small ones that
  // are reused once lifted.
  static std::vector<InputEvent> TranslateEvent(const SDL_Event& e, int windowWidth,
                                                int windowHeight, int drawWidth, int drawHeight,
                                                std::map<int64_t, int>& fingers);

 private:
  Window() = default;
  void UpdateSize();
  void SetBackground(bool value);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  bool quit_ = false;
  bool background_ = false;
  bool fullscreen_ = false;
  std::map<int64_t, int> fingers_;
};

}  // namespace engine
