#pragma once
// The bot at a shop counter: it walks in (or finds the screen already open), sells what it
// does not need by dragging it onto the sell target, buys what the story or it needs by
// dragging deals onto the buy target (the story's purchase first, then rounds for its guns,
// better gear and healing items, as far as its money goes) and closes the screen.

#include <map>
#include <string>

#include "engine/core/Object.h"
#include "game/bot/ScreenTask.h"

class ShopManager;
class ShopSlot;

class ShopTask : public ScreenTask {
 public:
  // Tries of one deal or one sale before the bot gives it up.
  static constexpr int kTries = 4;

  // The counter to walk into when the screen is not open yet; none: the nearest.
  explicit ShopTask(ShopManager* shop = nullptr) : shop_(shop) {}

  // Whether a visit to this counter would sell or buy anything, as things stand.
  static bool HasWork(const ShopManager& shop);

  int sold() const { return sold_; }
  int bought() const { return bought_; }

 protected:
  engine::ModalScreen* Modal() const override;
  bool Open(std::vector<engine::InputEvent>& input) override;
  bool Act() override;

 private:
  ShopSlot* NextSale();
  ShopSlot* NextPurchase();
  // Counts what the last gesture achieved, from the money it moved.
  void TakeStock();

  engine::Ref<ShopManager> shop_;
  std::map<std::string, int> tries_;  // by deal or item name
  int sold_ = 0;
  int bought_ = 0;
  int lastMoney_ = -1;
  bool lastWasSale_ = false;
};
