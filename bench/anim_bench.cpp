// Per-frame cost of animators: a crowd of characters running a two-layer controller with
// footstep events, their values set every frame as the controllers of the game do. Each
// carries what a zombie carries: a body, an agent, the animator, a rig that shows its pose and
// two behaviours (one setting the animator's values, one hearing its events).

#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CharacterRig.h"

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

// Sets the animator's values every frame, as a zombie's behaviour does; `index` staggers them.
struct Chaser : Component {
  Animator* animator = nullptr;
  uint64_t index = 0;
  void Update() override {
    const uint64_t frame = uint64_t(Engine::Current().clock().frameCount);
    animator->SetBool("isRunning", (frame / 90 + index) % 2 == 0);
    animator->SetBool("hasTarget", false);
    animator->SetFloat("velX", 0);
    animator->SetFloat("velY", 1);
    if ((frame + index) % 120 == 0) animator->SetTrigger("attack");
  }
};
LR_COMPONENT(Chaser) {}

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
  for (int i = 0; i < state.range(0); ++i) {
    // In a zombie's order. The body is kinematic and the agent finds no mesh (the log says
    // so once), so that the frame holds their calls but not physics or navigation: their own
    // benchmarks measure those.
    GameObject& o = engine.scene().CreateObject("Zombie");
    o.transform().SetPosition({2.0f * float(i % 32), 0, 2.0f * float(i / 32)});  // a crowd
    o.AddComponent<Rigidbody>()->isKinematic = true;
    o.AddComponent<NavMeshAgent>();
    auto* animator = o.AddComponent<Animator>();
    animator->SetController(controller.get());
    o.AddComponent<CharacterRig>();
    o.AddComponent<Steps>();
    auto* chaser = o.AddComponent<Chaser>();
    chaser->animator = animator;
    chaser->index = uint64_t(i);
  }
  engine.Frame(kFrame);
  for (auto _ : state) engine.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithAnimators)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
