/*
 * Opens an SDL window with its GL context and turns SDL's event queue into the engine's own
 * events. PollEvents drains the queue: quit and focus changes go through SetBackground to the
 * engine, size changes through UpdateSize to Display, and the rest through TranslateEvent to
 * `onEvent`. Mouse positions arrive in window points but leave in drawing pixels, so both sizes
 * are passed along.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <stdexcept>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/Engine.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyCode.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("no video: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
  // WebGL2, which is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  const char* contextName = "OpenGL ES 3.0";
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  const char* contextName = "OpenGL 3.3 core";
#endif
  // GL attributes only count for what is created after them, so they are set before the window and
  // context.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  // Owned from the start, so a throw below runs the destructor, which skips whichever handle is
  // still null.
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!w->window_) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_)
    throw std::runtime_error(std::string("no ") + contextName + " context: " + SDL_GetError());
  w->fullscreen_ = options.fullscreen;
  w->SetVsync(options.vsync);
  w->UpdateSize();
#ifdef __EMSCRIPTEN__
  // A hidden page draws no more frames, so SDL's event for it would wait in the queue until
  // the page comes back: the game goes to the background (and saves) from the event itself.
  emscripten_set_visibilitychange_callback(
      w.get(), false, [](int, const EmscriptenVisibilityChangeEvent* e, void* window) {
        static_cast<Window*>(window)->SetBackground(e->hidden);
        return EM_FALSE;
      });
#endif
  return w;
}

Window::~Window() {
#ifdef __EMSCRIPTEN__
  // The callback was given a raw pointer to this window, so it has to go before the window does.
  emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
#endif
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // SDL's video stays up for the next window: closing the display would unload the GL
  // driver, which keeps allocations until the process ends.
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool value) {
  // SDL returns 0 on success; on failure `fullscreen_` keeps its old value. The size is read at
  // once, without waiting for SDL's size event.
  if (SDL_SetWindowFullscreen(window_, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = value;
  UpdateSize();
}

bool Window::SetVsync(bool value) {
  return SDL_GL_SetSwapInterval(value ? 1 : 0) == 0;
}

void Window::UpdateSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  // Display is updated before `onEvent` runs, so a handler reading it sees the new size. Without a
  // current engine only the handler is told.
  if (Engine::HasCurrent()) {
    Display& display = Display::Main();
    display.width = w;
    display.height = h;
  }
  if (onEvent) onEvent({InputEvent::Kind::ScreenSize, 0, Vec2(float(w), float(h))});
}

void Window::ConnectInput(Input& input) {
  // The size is passed by hand because Open measured it before a handler could be set. The handler
  // holds a reference, so `input` must live as long as events are polled.
  input.SetScreenSize(width_, height_);
  onEvent = [&input](const InputEvent& e) { input.Apply(e); };
}

void Window::SetBackground(bool value) {
  // Losing focus and being minimised can both arrive for one departure; only the first reaches the
  // engine.
  if (background_ == value) return;
  background_ = value;
  if (Engine::HasCurrent()) Engine::Current().SendApplicationPause(value);
}

void Window::PollEvents() {
  SDL_Event e;
  int ww = 0, wh = 0;
  // Mouse events are scaled by this size, so it is read again on a size change for the events
  // still queued.
  SDL_GetWindowSize(window_, &ww, &wh);
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      // Going away counts as going to the background, so that progress gets saved.
      SetBackground(true);
      quit_ = true;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetBackground(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          // Once quitting, a late focus event must not bring the game back from the background.
          if (!quit_) SetBackground(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          SDL_GetWindowSize(window_, &ww, &wh);
          UpdateSize();
          break;
        default:
          break;
      }
      continue;
    }
    for (const InputEvent& input : TranslateEvent(e, ww, wh, width_, height_, fingers_))
      if (onEvent) onEvent(input);
  }
}

namespace {

// The arithmetic needs KeyCode to hold letters, digits and function keys in unbroken runs, in
// SDL's order: SDLK_c is SDLK_a + 2 and so becomes KeyCode::A + 2. None makes TranslateEvent drop
// the key.
KeyCode Key(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_AC_BACK:
      return KeyCode::Back;
    default:
      return KeyCode::None;
  }
}

// SDL counts left, middle, right as 1, 2, 3, while here right is 1 and middle 2. Other buttons
// give -1, which the caller drops.
int MouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

std::vector<InputEvent> Window::TranslateEvent(const SDL_Event& e, int windowWidth,
                                               int windowHeight, int drawWidth, int drawHeight,
                                               std::map<int64_t, int>& fingers) {
  using Kind = InputEvent::Kind;
  // Window points to drawing pixels, flipped so that y grows upwards.
  auto pixel = [&](int x, int y) {
    // On a 1280x720 window with a 2560x1440 surface, (100, 50) becomes (200, 1440 - 100) = (200,
    // 1340). A window of no size scales by 1 instead of dividing by zero.
    float sx = windowWidth > 0 ? float(drawWidth) / float(windowWidth) : 1.0f;
    float sy = windowHeight > 0 ? float(drawHeight) / float(windowHeight) : 1.0f;
    return Vec2(float(x) * sx, float(drawHeight) - float(y) * sy);
  };
  auto finger = [&](SDL_FingerID id, bool lift) {
    auto it = fingers.find(int64_t(id));
    if (it == fingers.end()) {
      int next = 0;
      // Finds the lowest number not in use: with 0 and 2 taken, the first round finds 0 taken, the
      // second finds 1 free and breaks before `next` grows.
      for (bool taken = true; taken; ++next) {
        taken = false;
        for (auto& [sdl, small] : fingers) taken |= small == next;
        if (!taken) break;
      }
      it = fingers.emplace(int64_t(id), next).first;
    }
    // Read before the erase, so the event that lifts a finger still carries its number.
    int small = it->second;
    if (lift) fingers.erase(it);
    return small;
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return {};  // a finger, seen twice
      int button = MouseButton(e.button.button);
      if (button < 0) return {};
      return {{Kind::MousePosition, 0, pixel(e.button.x, e.button.y)},
              {Kind::MouseButton, button, Vec2(0.0f), e.type == SDL_MOUSEBUTTONDOWN}};
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return {};
      return {{Kind::MousePosition, 0, pixel(e.motion.x, e.motion.y)}};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Kind kind = e.type == SDL_FINGERDOWN     ? Kind::TouchBegin
                  : e.type == SDL_FINGERMOTION ? Kind::TouchMove
                                               : Kind::TouchEnd;
      int id = finger(e.tfinger.fingerId, e.type == SDL_FINGERUP);
      // Finger positions are fractions of the window, so its size in points plays no part: (0.25,
      // 0.25) on a 2560x1440 surface becomes (640, 1080).
      return {
          {kind, id, {e.tfinger.x * float(drawWidth), (1.0f - e.tfinger.y) * float(drawHeight)}}};
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends repeats; dropping them leaves one down event per press.
      if (e.key.repeat) return {};
      KeyCode key = Key(e.key.keysym.sym);
      if (key == KeyCode::None) return {};
      return {{Kind::Key, int(key), Vec2(0.0f), e.type == SDL_KEYDOWN}};
    }
    default:
      return {};
  }
}

}  // namespace engine
