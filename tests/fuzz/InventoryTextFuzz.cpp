// Any inventory text loads without a crash or a sanitizer report, and what it loads saves to
// a text that loads to the same books, without a record skipped, and saves the same again.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryText.h"
#include "game/items/ItemDatabase.h"
#include "support/EmptyBooks.h"

namespace {

using Kind = Weapon::WeaponType;

struct Books {
  std::vector<Item*> items;
  std::vector<int> itemsCount;
  std::vector<std::pair<Kind, int>> ammo;
  std::vector<std::pair<Kind, Item*>> ammoItems;
  std::vector<std::pair<int, int>> specialsCount;
  std::vector<std::pair<int, Item*>> specialsItems;
  bool operator==(const Books&) const = default;

  explicit Books(const Inventory& inventory)
      : items(inventory.items),
        itemsCount(inventory.itemsCount),
        ammo(inventory.ammo.begin(), inventory.ammo.end()),
        ammoItems(inventory.ammoItems.begin(), inventory.ammoItems.end()),
        specialsCount(inventory.specialsCount.begin(), inventory.specialsCount.end()),
        specialsItems(inventory.specialsItems.begin(), inventory.specialsItems.end()) {}
};

// One engine for the whole run, with the shipped item database and a scene holding only the
// inventory; each input starts from empty books.
struct World {
  engine::Engine engine;
  ItemDatabase* database = nullptr;
  Inventory* inventory = nullptr;

  World() {
    engine.assetsDirectory = LR_SOURCE_DIR "/assets";
    engine.log().echoFrom = engine::LogLevel::Error;
    database = engine.System<engine::AssetDatabase>().Load<ItemDatabase>("item_database.json");
    engine::LoadSceneJson(engine, engine::Json::parse(R"({"objects": [{"name": "Inventory",
                                             "components": [{"type": "Inventory"}]}]})"),
                          "fuzz.json");
    inventory = Inventory::instance;
  }

  Inventory& Empty() {
    support::EmptyBooks(*inventory);
    return *inventory;
  }
};

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "inventory text fuzz: %s; the saved text was \"%s\"\n", what, text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  InventoryText::Read(input, *world.database, world.Empty());
  const Books loaded(*world.inventory);
  const std::string saved = InventoryText::Write(*world.inventory);

  if (!InventoryText::Read(saved, *world.database, world.Empty()).empty())
    Fail("a record the game wrote was skipped", saved);
  if (!(Books(*world.inventory) == loaded)) Fail("the saved text loads to other books", saved);
  if (InventoryText::Write(*world.inventory) != saved)
    Fail("the books save to another text", saved);
  return 0;
}
