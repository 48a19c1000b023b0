/*
 * Fills the shop screen from the player's inventory and the current shop's deals, and rolls the
 * money counter toward the real balance. ActivateUI takes the shop from the inventory and opens
 * the screen but redraws no slots. The inventory, stock and purchase updates each redraw one part
 * from live data and do not call one another, so whoever changes that data must call the matching
 * one. Stock and purchase details read the shop that ActivateUI last stored. Slots are reused
 * between redraws, so each pass must also undo what an earlier one left in them.
 */
#include "game/economy/ShopUI.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/SlotList.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/economy/Deal.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopSlot.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryUI.h"
#include "game/items/Item.h"
#include "game/player/Player.h"

// Authored data and calls by name find members through these strings, so a renamed string no
// longer matches them, DiactivateUI's spelling included.
LR_COMPONENT(ShopUI) {
  type.Field("inventoryParent", &ShopUI::inventoryParent);
  type.Field("stockParent", &ShopUI::stockParent);
  type.Field("itemName", &ShopUI::itemName);
  type.Field("itemPrice", &ShopUI::itemPrice);
  type.Field("itemDescription", &ShopUI::itemDescription);
  type.Field("shopButtonText", &ShopUI::shopButtonText);
  type.Field("shopButtonImage", &ShopUI::shopButtonImage);
  type.Field("shopButtonActive", &ShopUI::shopButtonActive);
  type.Field("shopButtonDisabled", &ShopUI::shopButtonDisabled);
  type.Field("money", &ShopUI::money);
  type.Field("ui", &ShopUI::ui);
  type.Field("sellArrow", &ShopUI::sellArrow);
  type.Field("purchaseArrow", &ShopUI::purchaseArrow);
  type.Method("ActivateUI", &ShopUI::ActivateUI);
  type.Method("DiactivateUI", &ShopUI::DiactivateUI);
  type.Method("UpdateInventoryUI", &ShopUI::UpdateInventoryUI);
  type.Method("UpdateStockUI", &ShopUI::UpdateStockUI);
  type.Method("UpdatePurchaseUI", &ShopUI::UpdatePurchaseUI);
  type.Method("Buy", &ShopUI::Buy);
}

namespace {

// At one unit a step, a change of 40 takes at least 3 seconds to roll through.
constexpr float kMoneyStepSeconds = 0.075f;
constexpr float kDimmedAlpha = 0.45f;

// Null until the game manager exists and has a player. The redraws then count the player's money
// as 0.
Player* ThePlayer() {
  return GameManager::instance ? GameManager::instance->player.Get() : nullptr;
}

std::string Money(int amount) {
  return std::to_string(amount) + "$";
}

// Activates the label as well as filling it, because an earlier redraw may have hidden it.
void Show(engine::Text* label, const std::string& text) {
  if (!label) return;
  label->text = text;
  label->gameObject().SetActive(true);
}

void Hide(engine::Text* label) {
  if (label) label->gameObject().SetActive(false);
}

}  // namespace

ShopUI* ShopUI::Main() {
  return GameManager::instance ? GameManager::instance->shopUI.Get() : nullptr;
}

// Still gives the last shop after the screen closes, since DiactivateUI does not clear it.
ShopManager* ShopUI::ShownShop() {
  ShopUI* screen = Main();
  return screen ? screen->shopManager.Get() : nullptr;
}

void ShopUI::Awake() {
  CollectSlots();
}

void ShopUI::Start() {
  // The instance may still be null here, so ActivateUI and UpdateInventoryUI look it up again.
  inventory = Inventory::instance;
}

// A need of 0 asks for no extra slots: the lists start with those already laid out.
void ShopUI::CollectSlots() {
  inventorySlots = engine::SlotList::Grown<ShopSlot>(inventoryParent.Get(), 0);
  stockSlots = engine::SlotList::Grown<ShopSlot>(stockParent.Get(), 0);
}

void ShopUI::ActivateUI() {
  if (!inventory) inventory = Inventory::instance;
  if (inventory) shopManager = inventory->shopManager;
  // The counter jumps to the true amount only when the screen is about to appear. Activating it
  // again while shown leaves a roll in progress alone.
  if (ui && !ui->isShown()) {
    const int amount = ThePlayer() ? ThePlayer()->money : 0;
    if (money) money->text = Money(amount);
    displayMoney = amount;
    moneyDelay = 0;
  }
  if (ui) ui->Open();
}

void ShopUI::DiactivateUI() {
  if (ui) ui->Close();
}

void ShopUI::Update() {
  Player* player = ThePlayer();
  if (!player || displayMoney == player->money) return;
  // Unscaled time keeps the counter rolling while the open screen pauses the game.
  moneyDelay += engine::Time::unscaledDeltaTime();
  if (moneyDelay < kMoneyStepSeconds) return;
  displayMoney += displayMoney < player->money ? 1 : -1;
  if (money) money->text = Money(displayMoney);
  // Time beyond the step is dropped, so the counter moves at most one unit a frame: with frames of
  // 0.1 s it moves every 0.1 s.
  moneyDelay = 0;
}

void ShopUI::UpdateInventoryUI() {
  if (!inventory) inventory = Inventory::instance;
  if (!inventory) return;
  // The list entries, then every ammunition kind and special held, unsold and unpriced.
  const std::vector<InventoryUI::Shown> shown = InventoryUI::ShownItems(*inventory);
  inventorySlots =
      engine::SlotList::Grown<ShopSlot>(inventoryParent.Get(), static_cast<int>(shown.size()));
  for (size_t i = 0; i < inventorySlots.size(); ++i) {
    ShopSlot& slot = *inventorySlots[i];
    // Surplus slots stay visible as empty frames, with both labels hidden.
    if (i >= shown.size()) {
      slot.ClearSlot();
      Hide(slot.count.Get());
      Hide(slot.price.Get());
      continue;
    }
    const InventoryUI::Shown& entry = shown[i];
    slot.AddItem(entry.item);
    // An unlisted entry shows its count even at "x1", while a listed one needs a countable item
    // and at least 2.
    const bool showCount = !entry.listed || (entry.item->isCountable() && entry.count > 1);
    if (showCount)
      Show(slot.count.Get(), "x" + std::to_string(entry.count));
    else
      Hide(slot.count.Get());
    if (entry.listed)
      Show(slot.price.Get(), entry.item->price == -1 ? "" : Money(entry.item->price));
    else
      Hide(slot.price.Get());
  }
}

void ShopUI::UpdateStockUI() {
  ShopManager* shop = shopManager.Get();
  // Without a shop there are 0 deals, so the lookup below never touches the null pointer and every
  // slot is emptied.
  const int deals = shop ? static_cast<int>(shop->deals.size()) : 0;
  const int cash = ThePlayer() ? ThePlayer()->money : 0;
  stockSlots = engine::SlotList::Grown<ShopSlot>(stockParent.Get(), deals);
  for (size_t i = 0; i < stockSlots.size(); ++i) {
    ShopSlot& slot = *stockSlots[i];
    Deal* deal = static_cast<int>(i) < deals ? shop->deals[i] : nullptr;
    if (!deal || !deal->item) {
      slot.ClearSlot();
      // With 3 deals and 6 slots, slots 3 to 5 stay as empty frames, while a slot among the first
      // 3 whose deal has no item is switched off.
      slot.gameObject().SetActive(static_cast<int>(i) >= deals);
      Hide(slot.count.Get());
      Hide(slot.price.Get());
      continue;
    }
    slot.gameObject().SetActive(true);
    slot.AddItem(deal->item);
    slot.deal = deal;
    if (deal->count >= 2)
      Show(slot.count.Get(), "x" + std::to_string(deal->count));
    else
      Hide(slot.count.Get());
    Show(slot.price.Get(), Money(deal->price));
    // Deals the player cannot pay for are dimmed.
    const float alpha = cash < deal->price ? kDimmedAlpha : 1.0f;
    // Alpha is written for affordable deals too, which restores a slot dimmed earlier. With 50 in
    // cash a price of 50 is drawn in full and 51 is dimmed. The labels keep their own colour and
    // change only in alpha.
    if (slot.icon) slot.icon->color = engine::Color(1, 1, 1, alpha);
    if (slot.count) slot.count->color.a = alpha;
    if (slot.price) slot.price->color.a = alpha;
  }
}

void ShopUI::UpdatePurchaseUI() {
  ShopManager* shop = shopManager.Get();
  Deal* deal = shop ? shop->currentDeal : nullptr;
  Player* player = ThePlayer();
  if (!deal || !deal->item) {
    if (itemName) itemName->text = "Tap or drag a deal";
    if (itemDescription) itemDescription->text = "";
    if (itemPrice) itemPrice->text = "";
    if (shopButtonText) shopButtonText->text = "Buy";
    if (shopButtonImage) shopButtonImage->color = shopButtonDisabled;
    return;
  }
  if (itemName)
    itemName->text =
        deal->item->name + (deal->count >= 2 ? " x" + std::to_string(deal->count) : "");
  if (itemDescription) itemDescription->text = deal->item->description;
  if (itemPrice) itemPrice->text = Money(deal->price);
  // Uses the same limit as the stock list: exact money is enough, and a missing player cannot pay.
  // The result changes only the button's text and colour.
  const bool affordable = player && player->money >= deal->price;
  if (shopButtonText) shopButtonText->text = affordable ? "Buy" : "Not enough money";
  if (shopButtonImage) shopButtonImage->color = affordable ? shopButtonActive : shopButtonDisabled;
}

void ShopUI::Buy() {
  if (shopManager) shopManager->Buy();
}
