#pragma once
// A tiny world for animator tests: one object with an Animator running a controller written
// inline, and components that note the animation events they receive.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace animtest {

using namespace engine;

// Notes every event it receives, in order.
class EventProbe : public Component {
 public:
  std::vector<std::string> heard;
  void Left() { heard.push_back("Left"); }
  void Right() { heard.push_back("Right"); }
  void Hit(int amount) { heard.push_back("Hit " + std::to_string(amount)); }
  void Say(std::string word) { heard.push_back(word); }
};

class AnimWorld : public ::testing::Test {
 protected:
  // Outlives the world, so that no animator is left pointing at a freed controller.
  std::vector<std::unique_ptr<AnimatorController>> owned_;
  Engine engine;
  GameObject& hero = engine.scene().CreateObject("hero");
  Animator* anim = hero.AddComponent<Animator>();
  EventProbe* probe = hero.AddComponent<EventProbe>();

  AnimatorController* Controller(const char* json) {
    owned_.push_back(AnimatorController::FromJson(Json::parse(json), "anim/test.json"));
    return owned_.back().get();
  }
  AnimatorController* Use(const char* json) {
    AnimatorController* c = Controller(json);
    anim->SetController(c);
    return c;
  }
  void Play(float seconds) {
    for (int frames = static_cast<int>(std::lround(seconds * 60)); frames > 0; --frames)
      engine.Frame(1 / 60.f);
  }
  std::string State(int layer = 0) const { return anim->GetCurrentStateInfo(layer).name; }
};

}  // namespace animtest
