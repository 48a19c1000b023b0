#pragma once
// The bot at the crafting station: it walks in (or finds the screen already open), and for
// each recipe found whose materials it holds and whose product it needs (bandages from cloth
// while its healing runs low), taps the recipe and then the craft button, one unit a tap,
// until the need or the materials run out; then it closes the screen.

#include <map>
#include <string>

#include "game/bot/ScreenTask.h"

class CraftingManager;
class CraftingRecipeSlot;
class CraftingUI;
class Recipe;

class CraftTask : public ScreenTask {
 public:
  // Taps of one recipe's craft button before the bot gives the recipe up.
  static constexpr int kTries = 12;

  // Whether a visit to the station would craft anything, as things stand.
  static bool HasWork();

  int crafted() const { return crafted_; }

  // The inventory holds every material of the recipe in its count.
  static bool HasMaterials(const Recipe& recipe);
  // Worth crafting now: the bot needs the product and makes it from other kinds of things
  // (no medkit from the bandages it is short of).
  static bool Worth(const Recipe& recipe);

 protected:
  engine::ModalScreen* Modal() const override;
  bool Open(std::vector<engine::InputEvent>& input) override;
  bool Act() override;

 private:
  static CraftingManager* Station();
  static CraftingUI* Ui();
  CraftingRecipeSlot* NextRecipe();
  void TakeStock();

  std::map<std::string, int> tries_;  // by recipe
  int crafted_ = 0;
  int lastUnits_ = -1;  // the product's units before the last tap on the craft button
  const Recipe* lastCraft_ = nullptr;
};
