// The user interface's share of a frame: laying out a screen, listing what is drawn and hit,
// and delivering a finger's press and drag, for screens of growing size.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace {

using namespace engine;

// A grid of `slots` item slots, each an image with an icon and a count label.
void BuildInventory(Engine& engine, int slots) {
  Scene& scene = engine.scene();
  Canvas* canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
  GameObject& grid = scene.CreateObject("Slots", &canvas->transform());
  grid.AddComponent<RectTransform>()->sizeDelta = {1600, 1000};
  grid.AddComponent<GridLayoutGroup>()->cellSize = {90, 90};
  for (int i = 0; i < slots; ++i) {
    GameObject& slot = scene.CreateObject("Slot", &grid.transform());
    slot.AddComponent<RectTransform>();
    slot.AddComponent<Image>();
    GameObject& icon = scene.CreateObject("Icon", &slot.transform());
    icon.AddComponent<RectTransform>()->sizeDelta = {70, 70};
    icon.AddComponent<Image>();
    GameObject& count = scene.CreateObject("Count", &slot.transform());
    count.AddComponent<RectTransform>()->sizeDelta = {40, 20};
    count.AddComponent<Text>()->raycastTarget = false;
  }
}

void BM_LayoutAndGraphics(benchmark::State& state) {
  Engine engine;
  BuildInventory(engine, int(state.range(0)));
  for (auto _ : state) {
    UiLayout::Update(engine.scene());
    benchmark::DoNotOptimize(UiLayout::Graphics(engine.scene()));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_LayoutAndGraphics)->Arg(20)->Arg(100)->Arg(500);

void BM_FrameWithADraggingFinger(benchmark::State& state) {
  Engine engine;
  BuildInventory(engine, int(state.range(0)));
  Input& input = engine.System<Input>();
  input.BeginTouch(0, {200, 900});
  engine.Frame(1 / 60.f);
  float x = 200;
  for (auto _ : state) {
    x = x > 1700 ? 200 : x + 3;
    input.MoveTouch(0, {x, 900});
    engine.Frame(1 / 60.f);
  }
}
BENCHMARK(BM_FrameWithADraggingFinger)->Arg(20)->Arg(100)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
