/*
 * Builds a small scene from JSON for each test, keeps pointers to the components the tests look
 * at, and offers short helpers to place pickups, move the player and let time pass. A test places
 * a pickup, steps the engine until the physics has brought it and the player together, then reads
 * the inventory, the cards or the list of picked items. That list is fed by a global event, so
 * SetUp and TearDown must stay a pair.
 */
#pragma once
// A small yard for pickup tests: the hub with the rarity colours, the player (a kinematic
// capsule moved by hand) at the origin, the inventory with its cards under a canvas and a
// crafting station of five recipe slots, and a floor. Pickups come from the shipped templates.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Toasts.h"
#include "engine/platform/Vibration.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalEventManager.h"
#include "game/economy/CraftingManager.h"
#include "game/items/InvPreviewItem.h"
#include "game/items/InvPreviewManager.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/items/ItemPickup.h"
#include "game/player/Player.h"
#include "support/Stepping.h"

namespace pickuptest {

using namespace engine;

class PickupWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the scene is loaded, because the scene already names a template, the pickup card.
    engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
    LoadSceneJson(engine, Json::parse(R"({
      "objects": [
        {"name": "Hub", "components": [{"type": "GameManager", "player": "Player",
          "rarityColors": [[0.8, 0.8, 0.8, 1], [0.25, 0.55, 1, 1], [0.7, 0.3, 0.95, 1],
                           [1, 0.65, 0.1, 1]]}]},
        {"name": "Inventory", "components": [
          {"type": "Inventory", "preview": "Inventory", "craftingManager": "Station"},
          {"type": "InvPreviewManager", "uiItem": {"template": "pickup_card"},
           "container": "Canvas/Cards", "moneyIcon": "item_cash", "xpIcon": "item_xp"}]},
        {"name": "Station", "components": [
          {"type": "CraftingManager", "recipes": [null, null, null, null, null]}]},
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
        {"name": "Player", "tag": "Player", "position": [0, 0.03, 0], "components": [
          {"type": "Rigidbody", "isKinematic": true},
          {"type": "CapsuleCollider", "center": [0, 0.87, 0], "radius": 0.3, "height": 1.8},
          {"type": "Player", "maxHealth": 10}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [{"name": "Cards", "components": [{"type": "RectTransform"}]}]}
      ]})"),
                  "pickups.json");
    // The components exist only once the scene is loaded, so the pointers are taken here and are
    // null before.
    hub = GameManager::instance;
    player = hub->player.Get();
    inventory = Inventory::instance;
    cards = inventory->preview.Get();
    station = inventory->craftingManager.Get();
    GlobalEventManager::OnItemPickedUp.AddListener([this](Item* item) { picked.push_back(item); });
    Frame();
  }
  // The event is shared by the whole program while the listener captures this fixture; left
  // registered, it would be called in the next test with a fixture that is gone.
  void TearDown() override { GlobalEventManager::OnItemPickedUp.RemoveAllListeners(); }

  // The cast is unchecked: T must be the asset's real type or a base of it, and the path must name
  // an existing asset.
  template <class T = Item>
  T& Asset(const std::string& path) {
    return *static_cast<T*>(engine.System<AssetDatabase>().LoadAsset(path, typeid(T)));
  }
  // Copies the template and keeps its own rotation, as some pickups are modelled with a tilt.
  GameObject& Place(const std::string& name, const Vec3& at) {
    GameObject& source = engine.System<AssetDatabase>().LoadTemplate(name);
    return engine.scene().Instantiate(source, at, source.transform().localRotation());
  }
  void FillInventory() {
    // The filler must be a non-countable item: each machete takes an entry, whereas a countable
    // one would only gain units and the loop would never end.
    auto& machete = Asset("items/machete.json");
    while (!inventory->IsFull()) inventory->Add(machete, -1);
  }
  // Looks in the list only, so ammunition and specials give 0. For a non-countable item it tells
  // held from not held, not the number of copies, since each copy is an entry with a count of 1.
  int Held(const Item& item) {
    const int index = inventory->IndexOf(item);
    return index < 0 ? 0 : inventory->itemsCount[index];
  }
  void PlayerAt(const Vec3& p) { player->transform().SetPosition(p); }
  uint64_t Buzzes() { return Vibration::Main().vibrations(); }

  double Now() { return engine.clock().time; }
  void Frame() { support::StepFrames(engine, 1); }
  void Seconds(double seconds) { support::StepSeconds(engine, seconds); }
  template <class F>
  double Until(F done, double limit) {
    return support::StepUntil(engine, done, limit);
  }

  // One engine per fixture, so no test sees another's scene; the pointers below lead into it and
  // are not owned here.
  Engine engine;
  GameManager* hub = nullptr;
  Player* player = nullptr;
  Inventory* inventory = nullptr;
  InvPreviewManager* cards = nullptr;
  CraftingManager* station = nullptr;
  std::vector<Item*> picked;
};

}  // namespace pickuptest
