// An object's structure version moves with what a look on it or up from it would find, and
// holds still for changes elsewhere, so that the caches of its components last.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Part : Component {};

// A chain Top > Middle > Watched > Child, and an object beside it.
struct Family {
  GameObject& top;
  GameObject& middle;
  GameObject& watched;
  GameObject& child;
  GameObject& beside;
};

struct VersionCase {
  const char* change;
  std::function<void(Family&)> make;
  bool moves;
};

TEST(StructureVersion, MovesWithTheObjectAndThoseAboveItOnly) {
  const VersionCase cases[] = {
      {"a component joins it", [](Family& f) { f.watched.AddComponent<Part>(); }, true},
      {"a component joins one above", [](Family& f) { f.top.AddComponent<Part>(); }, true},
      {"a component above is destroyed", [](Family& f) { Destroy(*f.middle.GetComponent<Part>()); },
       true},
      {"a component above goes at the frame's end",
       [](Family& f) {
         Destroy(*f.middle.GetComponent<Part>());
         Engine::Current().scene().FlushDestroyed();
       },
       true},
      {"it changes parent",
       [](Family& f) { f.watched.transform().SetParent(&f.beside.transform()); }, true},
      {"one above changes parent", [](Family& f) { f.middle.transform().SetParent(nullptr); },
       true},
      {"a component joins its child", [](Family& f) { f.child.AddComponent<Part>(); }, false},
      {"a component joins another object", [](Family& f) { f.beside.AddComponent<Part>(); }, false},
      {"its child changes parent", [](Family& f) { f.child.transform().SetParent(nullptr); },
       false},
      {"it is deactivated", [](Family& f) { f.watched.SetActive(false); }, false},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.change);
    Engine engine;
    Scene& scene = engine.scene();
    GameObject& top = scene.CreateObject("Top");
    GameObject& middle = scene.CreateObject("Middle", &top.transform());
    middle.AddComponent<Part>();
    GameObject& watched = scene.CreateObject("Watched", &middle.transform());
    Family family{top, middle, watched, scene.CreateObject("Child", &watched.transform()),
                  scene.CreateObject("Beside")};
    const uint64_t before = watched.structureVersion();
    c.make(family);
    EXPECT_EQ(watched.structureVersion() != before, c.moves);
  }
}

}  // namespace
}  // namespace engine
