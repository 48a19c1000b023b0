// Per-frame cost of animators: a crowd of characters running a two-layer controller with
// footstep events, their values set every frame as the controllers of the game do.

#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/data/Reflection.h"

using namespace engine;

namespace {

constexpr float kFrame = 1 / 60.f;

struct Steps : Component {
  int count = 0;
  void Left() { ++count; }
  void Right() { ++count; }
};
LR_COMPONENT(Steps) {
  type.Method("Left", &Steps::Left);
  type.Method("Right", &Steps::Right);
}

constexpr const char* kCharacter = R"({
  "parameters": [ { "name": "isRunning", "type": "bool" }, { "name": "hasTarget", "type": "bool" },
                  { "name": "velX", "type": "float" }, { "name": "velY", "type": "float" },
                  { "name": "attack", "type": "trigger" } ],
  "layers": [
   { "name": "Base", "states": [
     { "name": "Idle", "length": 1.2, "loop": true, "pose": "idle" },
     { "name": "Run", "length": 0.8, "loop": true, "pose": "run",
       "events": [ { "time": 0.25, "function": "Left" }, { "time": 0.75, "function": "Right" } ] } ],
    "transitions": [
     { "from": "Idle", "to": "Run", "duration": 0.1,
       "conditions": [ { "parameter": "isRunning", "equals": true } ] },
     { "from": "Run", "to": "Idle", "duration": 0.1,
       "conditions": [ { "parameter": "isRunning", "equals": false } ] } ] },
   { "name": "Upper", "weight": 1, "states": [
     { "name": "Empty", "length": 1, "loop": true },
     { "name": "Swing", "length": 0.6, "pose": "attack" } ],
    "transitions": [
     { "from": "Empty", "to": "Swing", "conditions": [ { "parameter": "attack" } ] },
     { "from": "Swing", "to": "Empty", "hasExitTime": true, "exitTime": 1, "duration": 0.1 } ] } ] })";

void BM_FrameWithAnimators(benchmark::State& state) {
  auto controller = AnimatorController::FromJson(Json::parse(kCharacter), "anim/bench.json");
  Engine engine;
  std::vector<Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& o = engine.scene().CreateObject("Zombie");
    o.AddComponent<Steps>();
    animators.push_back(o.AddComponent<Animator>());
    animators.back()->SetController(controller.get());
  }
  engine.Frame(kFrame);
  uint64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < animators.size(); ++i) {
      Animator* a = animators[i];
      a->SetBool("isRunning", (frame / 90 + i) % 2 == 0);
      a->SetBool("hasTarget", false);
      a->SetFloat("velX", 0);
      a->SetFloat("velY", 1);
      if ((frame + i) % 120 == 0) a->SetTrigger("attack");
    }
    engine.Frame(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithAnimators)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
