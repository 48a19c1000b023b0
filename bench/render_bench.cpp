// Rendering: frames per second of a small scene under Xvfb with Mesa's software renderer, the
// draw calls a frame issues for 100 and 1,000 instances of one mesh, and the world at 1280x720
// with fifty zombies of the ten kinds, with and without anti-aliasing and shadows.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_render_bench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "NavCacheFolder.h"
#include "RenderedFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A camera over a field of `crates` boxes sharing one material.
void Field(Engine& engine, Material& material, int crates) {
  Scene& scene = engine.scene();
  GameObject& cam = scene.CreateObject("Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>();
  cam.transform().SetLocalPosition({0, 25, -45});
  cam.transform().SetEulerAngles({30, 0, 0});
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, 30, 0});
  sun.AddComponent<Light>();
  for (int i = 0; i < crates; ++i) {
    GameObject& o = scene.CreateObject("Crate");
    o.transform().SetLocalPosition({float(i % 40) - 20, 0, float(i / 40)});
    o.transform().SetLocalScale(Vec3(0.8f));
    o.AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
    o.AddComponent<MeshRenderer>()->SetSharedMaterial(&material);
  }
}

// The small scene of a play session: ground, crates, two characters, dust and a HUD.
void SmallScene(Engine& engine, Material& crate, Material& ground) {
  Field(engine, crate, 60);
  Scene& scene = engine.scene();
  GameObject& floor = scene.CreateObject("Ground");
  floor.transform().SetLocalScale(Vec3(8, 1, 8));
  floor.AddComponent<MeshFilter>()->primitive = PrimitiveType::Plane;
  floor.AddComponent<MeshRenderer>()->SetSharedMaterial(&ground);
  for (float x : {-3.0f, 3.0f}) {
    GameObject& runner = scene.CreateObject("Runner");
    runner.transform().SetLocalPosition({x, 0, -10});
    runner.AddComponent<CharacterRig>()->pose = "run";
  }
  GameObject& dust = scene.CreateObject("Dust");
  auto* burst = dust.AddComponent<ParticleBurst>();
  burst->rate = 200;
  burst->lifetime = 1;
  burst->Play();
  GameObject& hud = scene.CreateObject("HUD");
  hud.AddComponent<RectTransform>();
  hud.AddComponent<Canvas>();
  for (int i = 0; i < 8; ++i) {
    GameObject& icon = scene.CreateObject("Icon", &hud.transform());
    auto* rt = icon.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->anchoredPosition = {80.0f + 110 * i, -80};
    icon.AddComponent<Image>()->color = {1, 1, 1, 0.7f};
    GameObject& label = scene.CreateObject("Count", &icon.transform());
    label.AddComponent<RectTransform>();
    label.AddComponent<Text>()->text = "x " + std::to_string(i * 7);
  }
}

void BM_RenderSmallScene(benchmark::State& state) {
  Engine engine;
  auto window = OpenWindow(state, engine);
  if (!window) return;
  Material crate, ground;
  crate.color = {0.7f, 0.5f, 0.3f, 1};
  ground.color = {0.3f, 0.5f, 0.3f, 1};
  SmallScene(engine, crate, ground);
  state.counters["uiDrawCalls"] = DrawFrames(state, engine, *window).uiDrawCalls;
}
BENCHMARK(BM_RenderSmallScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window on the authored world, as the game starts it; none (the benchmark skipped) when
// either fails.
std::unique_ptr<Window> OpenWorld(benchmark::State& state, Engine& engine, int width = 640,
                                  int height = 480) {
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  auto window = OpenWindow(state, engine, width, height);
  if (!window) return nullptr;
  try {
    NavMesh& nav = engine.System<NavMesh>();
    nav.cacheDirectory = bench::NavCacheFolder("world");
    LoadScene(engine, "scenes/world.json");
    nav.EnsureBuilt();  // the mesh is the load's work, not a frame's
  } catch (const LoadError& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
  return window;
}

void BM_RenderWorld(benchmark::State& state) {
  Engine engine;
  auto window = OpenWorld(state, engine);
  if (!window) return;
  state.counters["instances"] = DrawFrames(state, engine, *window).instances;
}
BENCHMARK(BM_RenderWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

// The world on a phone-sized screen in front of the player: fifty zombies, five of each kind,
// standing in rows ahead. Arguments: anti-aliasing (off, FXAA, 4x MSAA), shadows.
void BM_RenderWorldFiftyZombies(benchmark::State& state) {
  Engine engine;
  auto window = OpenWorld(state, engine, 1280, 720);
  if (!window) return;
  const char* kinds[] = {"common", "runner",  "policeman", "tank",       "berserk",
                         "bomber", "phantom", "mutant",    "zero_three", "destroyer"};
  auto& assets = engine.System<AssetDatabase>();
  for (int i = 0; i < 50; ++i) {
    GameObject& kind = assets.LoadTemplate(std::string("zombie_") + kinds[i % 10]);
    const Vec3 at(float(i % 10) * 2.2f - 10, 0, 5 + float(i / 10) * 2.5f);
    engine.scene().Instantiate(kind, at, Euler({0, 180, 0}));
  }
  QualitySettings::Main().antiAliasing = AntiAliasing(state.range(0));
  QualitySettings::Main().shadows = state.range(1) != 0;
  const Renderer::Stats& stats = DrawFrames(state, engine, *window);
  state.counters["instances"] = stats.instances;
}
BENCHMARK(BM_RenderWorldFiftyZombies)
    ->ArgNames({"aa", "shadows"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RenderInstances(benchmark::State& state) {
  Engine engine;
  auto window = OpenWindow(state, engine);
  if (!window) return;
  Material crate;
  Field(engine, crate, int(state.range(0)));
  DrawFrames(state, engine, *window);
}
BENCHMARK(BM_RenderInstances)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The draw list alone, without GL: what building the batches costs and how many calls result.
void BM_BuildDrawList(benchmark::State& state) {
  Engine engine;
  engine.System<Input>().SetScreenSize(640, 480);
  Material crate;
  Field(engine, crate, int(state.range(0)));
  Camera& camera = *Camera::main();
  DrawList list;
  for (auto _ : state) {
    list.Build(camera);
    benchmark::DoNotOptimize(list.drawCallCount());
  }
  state.counters["drawCalls"] = double(list.drawCallCount());
  state.counters["instances"] = double(list.instanceCount());
}
BENCHMARK(BM_BuildDrawList)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
