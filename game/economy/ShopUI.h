#pragma once
// The shop screen, shared by every shop counter: the player's belongings on one side, the
// shown shop's stock on the other, the purchase and sell targets between them, the money
// counter and the details of the deal being bought. It opens and closes through its
// ModalScreen, pausing the game; the money counter rolls on real time toward the player's
// money, one unit every 0.075 s.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class ModalScreen;
class Text;
}  // namespace engine

class Inventory;
class ShopManager;
class ShopSlot;

class ShopUI : public engine::Component {
 public:
  engine::Ref<engine::Transform> inventoryParent;  // a SlotList grows it to what is shown
  engine::Ref<engine::Transform> stockParent;
  std::vector<ShopSlot*> inventorySlots;  // found under the containers, in layout order
  std::vector<ShopSlot*> stockSlots;
  engine::Ref<engine::Text> itemName;  // the details of the current deal
  engine::Ref<engine::Text> itemPrice;
  engine::Ref<engine::Text> itemDescription;
  engine::Ref<engine::Text> shopButtonText;
  engine::Ref<engine::Image> shopButtonImage;
  engine::Color shopButtonActive{0.3f, 0.78f, 0.45f, 0.9f};
  engine::Color shopButtonDisabled{1, 1, 1, 0.13f};
  engine::Ref<engine::Text> money;
  engine::Ref<engine::ModalScreen> ui;  // the screen itself
  Inventory* inventory = nullptr;
  engine::Ref<ShopManager> shopManager;  // the shop shown
  int displayMoney = 0;
  float moneyDelay = 0;
  engine::Ref<engine::Image> sellArrow;
  engine::Ref<engine::Image> purchaseArrow;

  // The game manager's shop screen, and the shop it shows.
  static ShopUI* Main();
  static ShopManager* ShownShop();

  void ActivateUI();
  void DiactivateUI();
  void UpdateInventoryUI();
  void UpdateStockUI();
  // The details of the current deal and whether the buy button can buy it.
  void UpdatePurchaseUI();
  // The buy button: buys the current deal of the shop shown.
  void Buy();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void CollectSlots();
};
