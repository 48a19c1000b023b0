#pragma once
// The shipped world for the bot's screen tasks: the story may be set to a quest before the
// world loads, things may be given to the player, and a task runs to its end with its input
// applied frame by frame as the window would hand it over.

#include <string>
#include <vector>

#include "../player/ShippedWorld.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/KeyValueStore.h"
#include "game/bot/BotTask.h"
#include "game/core/Pause.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"

class ScreenWorld : public ShippedWorld {
 protected:
  void SetUp() override {
    if (storyQuest >= 0) engine.System<engine::KeyValueStore>().SetInt("currentQuest", storyQuest);
    ShippedWorld::SetUp();
  }
  void TearDown() override { Pause::Off(); }

  template <class T = Item>
  T& Load(const std::string& path) {
    return *engine.System<engine::AssetDatabase>().Load<T>(path);
  }
  // Units of a list entry, 0 when it is not carried.
  int Units(const std::string& name) const {
    const Inventory& inventory = *Inventory::instance;
    for (size_t i = 0; i < inventory.items.size(); ++i)
      if (inventory.items[i]->name == name) return inventory.itemsCount[i];
    return 0;
  }
  Player& player() { return *GameManager::instance->player; }

  // Runs the task until it is over; the frames it took. One that never ends fails the test.
  int Run(BotTask& task, int limit = 9000) {
    int frames = 0;
    for (;;) {
      std::vector<engine::InputEvent> events;
      if (!task.Step(engine, support::kFrameSeconds, events)) {
        EXPECT_TRUE(events.empty()) << "a task that is over adds no input";
        break;
      }
      for (const engine::InputEvent& e : events) input.Apply(e);
      engine.Frame(support::kFrameSeconds);
      if (++frames >= limit) {
        ADD_FAILURE() << "the task did not end within " << limit << " frames";
        break;
      }
    }
    return frames;
  }

  int storyQuest = -1;  // the story's position to start from; -1 keeps the first quest
};
