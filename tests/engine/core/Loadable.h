#pragma once
// Component, struct and asset types with one field of every kind that authored data fills.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace coretest {

enum class Mode { SLOW, FAST };

struct Loot {
  std::string item;
  int count = 1;
  engine::Ref<engine::GameObject> spot;
};

class Weapon : public engine::Asset {
 public:
  std::string title;
  int damage = 0;
  Weapon* upgrade = nullptr;
};

class Blade : public Weapon {
 public:
  float reach = 0;
};

class Mover : public engine::Component {
 public:
  float speed = 0;
  int hits = 0;
  bool armed = false;
  std::string label;
  engine::Vec3 offset{0};
  engine::Quat turn = engine::Identity();
  Mode mode = Mode::SLOW;
  std::vector<int> path;
  std::array<float, 2> range{0, 0};
  std::vector<Loot> loot;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Mover> buddy;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<engine::GameObject> prefab;
  Weapon* weapon = nullptr;
  engine::EventList<> onArrive;

  int arrivals = 0;
  void Arrive() { ++arrivals; }

  // What the fields were when the creation call came.
  float speedAtAwake = -1;
  void Awake() override { speedAtAwake = speed; }
};

}  // namespace coretest
