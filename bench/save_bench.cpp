// Saving and loading a full inventory in the shipped world, on a store on disk: one save that
// writes (the money changes each time), one save that changes nothing (and must write
// nothing: the store's count of written saves stays), and one load of the books, the
// equipment and the money.
//   build/release/bench/bench_save_bench

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/KeyValueStore.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryText.h"
#include "game/items/Item.h"
#include "game/items/SaveManager.h"
#include "game/player/Player.h"
#include "support/EmptyBooks.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

std::unique_ptr<Engine> Launch(const fs::path& folder) {
  auto engine = std::make_unique<Engine>();
  engine->assetsDirectory = LR_SOURCE_DIR "/assets";
  engine->saveDirectory = folder.string();
  engine->log().echoFrom = LogLevel::Error;
  LoadScene(*engine, "scenes/world.json");
  engine->Frame(1 / 60.f);
  return engine;
}

// The world as a second launch finds it after the first filled the list to its 20 entries,
// every ammunition kind and the grenade, held the shotgun and saved.
struct SavedWorld {
  fs::path folder =
      fs::temp_directory_path() / ("ledgerunner-save-bench-" + std::to_string(getpid()));
  std::unique_ptr<Engine> engine;

  SavedWorld() {
    fs::remove_all(folder);
    {
      auto first = Launch(folder);
      Inventory& books = *Inventory::instance;
      auto item = [&](const char* path) { return first->System<AssetDatabase>().Load<Item>(path); };
      books.Add(*item("items/grenade.json"), 3);
      for (const char* path : {"items/rifle_rounds.json", "items/shotgun_shells.json",
                               "items/fuel_canister.json", "items/rockets.json"})
        books.Add(*item(path), 50);
      const char* kinds[] = {"items/medkit.json",      "items/bandage.json",
                             "items/scrap_metal.json", "items/cloth.json",
                             "items/radio_part.json",  "items/leather_jacket.json"};
      for (int i = 0; !books.IsFull(); ++i) books.Add(*item(kinds[i % 6]), -1);
      GameManager::instance->weaponManager->SelectWeapon(4);
      SaveManager::instance->SaveInventory();
    }
    engine = Launch(folder);
  }
  ~SavedWorld() {
    engine.reset();
    fs::remove_all(folder);
  }
};

SavedWorld& World() {
  static SavedWorld world;
  return world;
}

void BM_SaveFullInventory(benchmark::State& state) {
  World();
  for (auto _ : state) {
    GameManager::instance->player->money += 1;
    SaveManager::instance->SaveInventory();
  }
  state.counters["textBytes"] =
      static_cast<double>(InventoryText::Write(*Inventory::instance).size());
}
BENCHMARK(BM_SaveFullInventory)->Unit(benchmark::kMicrosecond);

void BM_SaveUnchanged(benchmark::State& state) {
  SavedWorld& world = World();
  SaveManager::instance->SaveInventory();
  const uint64_t written = world.engine->System<KeyValueStore>().savesWritten();
  for (auto _ : state) SaveManager::instance->SaveInventory();
  if (world.engine->System<KeyValueStore>().savesWritten() != written)
    state.SkipWithError("a save with nothing changed wrote to the disk");
}
BENCHMARK(BM_SaveUnchanged)->Unit(benchmark::kMicrosecond);

void BM_LoadFullInventory(benchmark::State& state) {
  World();
  Inventory& books = *Inventory::instance;
  for (auto _ : state) {
    state.PauseTiming();
    support::EmptyBooks(books);
    state.ResumeTiming();
    SaveManager::instance->LoadInventory();
  }
  if (books.items.size() != 20) state.SkipWithError("the list did not come back full");
}
BENCHMARK(BM_LoadFullInventory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
