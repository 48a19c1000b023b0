#pragma once
// The armed world with the shipped shop screen and two shop counters: "Counter A" ahead of
// the player (its trigger 2.6 to 4.3 m ahead), "Counter B" behind. Deals are made here, so
// each test names its own prices; the screen is 1920 x 1080, the canvas at its own size.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/DragIcon.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/ArmedWorld.h"
#include "game/core/Pause.h"
#include "game/economy/Deal.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopSlot.h"
#include "game/economy/ShopUI.h"
#include "game/items/ItemMaterial.h"

namespace armedtest {

class ShopWorld : public ArmedWorld {
 protected:
  void SetUp() override {
    input.SetScreenSize(1920, 1080);
    ArmedWorld::SetUp();
    auto& assets = engine.System<AssetDatabase>();
    screen = engine.scene().Instantiate(assets.LoadTemplate("shop_screen")).GetComponent<ShopUI>();
    hub->shopUI = screen;
    a = &Counter("Counter A", {0, 0, 5}, 180);
    b = &Counter("Counter B", {0, 0, -5}, 0);
    GlobalEventManager::OnItemBuy.AddListener([this](Item* item) { bought.push_back(item); });
    Frame();
  }
  void TearDown() override {
    GlobalEventManager::OnItemBuy.RemoveAllListeners();
    Pause::Off();
    ArmedWorld::TearDown();
  }

  ShopManager& Counter(const std::string& name, const Vec3& at, float turn) {
    GameObject& counter = engine.scene().Instantiate(
        engine.System<AssetDatabase>().LoadTemplate("shop_counter"), at, Euler(Vec3(0, turn, 0)));
    counter.name = name;
    auto* shop = counter.GetComponent<ShopManager>();
    shop->shopUI = screen;
    return *shop;
  }
  Deal* MakeDeal(Item& item, int price, int count = 1) {
    auto deal = std::make_unique<Deal>();
    deal->item = &item;
    deal->price = price;
    deal->count = count;
    deals.push_back(std::move(deal));
    return deals.back().get();
  }
  Item& Material(const std::string& name, int price) {
    auto item = std::make_unique<ItemMaterial>();
    item->name = name;
    item->price = price;
    item->icon = "item_scrap";
    materials.push_back(std::move(item));
    return *materials.back();
  }
  // The player steps to `z` on the line ahead and the physics notices.
  void StepTo(float z) {
    player->transform().SetPosition({0, 0.03f, z});
    Physics::SyncTransforms();
    support::StepFrames(engine, 3);
  }
  void EnterA() { StepTo(3.5f); }

  ShopSlot& Owned(int i) { return *screen->inventorySlots.at(i); }
  ShopSlot& Stock(int i) { return *screen->stockSlots.at(i); }
  Vec2 Centre(Component& element) {
    return element.GetComponent<RectTransform>()->GetScreenRect().center();
  }
  Vec2 Centre(const std::string& path) {
    return Centre(*screen->transform().Find(path)->gameObject().GetComponent<RectTransform>());
  }
  // A finger from one point to another in 20 steps, a frame each, and up.
  void Drag(Vec2 from, Vec2 to) {
    input.BeginTouch(0, from);
    Frame();
    for (int i = 1; i <= 20; ++i) {
      input.MoveTouch(0, from + (to - from) * (i / 20.0f));
      Frame();
    }
    input.EndTouch(0);
    Frame();
  }
  const std::string& MoneyText() { return screen->money->text; }

  Input& input = engine.System<Input>();
  ShopUI* screen = nullptr;
  ShopManager* a = nullptr;
  ShopManager* b = nullptr;
  std::vector<Item*> bought;
  std::vector<std::unique_ptr<Deal>> deals;
  std::vector<std::unique_ptr<ItemMaterial>> materials;
};

}  // namespace armedtest
