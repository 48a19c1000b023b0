#pragma once
// What the rendered benchmarks share: a window with the renderer, and the frame loop that
// reports frames per second and draw calls.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace engine {

// A window (640x480 unless asked) drawing the engine's frames; none (and the benchmark
// skipped) without a display.
inline std::unique_ptr<Window> OpenWindow(benchmark::State& state, Engine& engine, int width = 640,
                                          int height = 480) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run");
    return nullptr;
  }
  auto window = Window::Open({.title = "bench", .width = width, .height = height, .vsync = false});
  window->ConnectInput(engine.System<Input>());
  engine.SetSystem(std::make_unique<Renderer>());
  return window;
}

// Draws a first frame, then frames for as long as the benchmark asks, then reports the frame rate;
// returns what the last frame drew.
inline const Renderer::Stats& DrawFrames(benchmark::State& state, Engine& engine, Window& window,
                                         float frameTime = 1 / 60.f) {
  // The first frame uploads meshes and textures: loading work, not a frame's.
  window.PollEvents();
  engine.Frame(frameTime);
  window.SwapBuffers();
  for (auto _ : state) {
    window.PollEvents();
    engine.Frame(frameTime);
    window.SwapBuffers();
  }
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  const Renderer::Stats& stats = engine.FindSystem<Renderer>()->stats();
  state.counters["drawCalls"] = stats.drawCalls;
  return stats;
}

}  // namespace engine
