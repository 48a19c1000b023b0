#pragma once
// The cards that tell the player what they just received: an item, money, experience or a
// recipe. Each pops up in the container, stays 4.5 s and shrinks away; at most four are
// listed, and a fifth pushes the oldest out.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class InvPreviewItem;
class Item;
class Recipe;

class InvPreviewManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> uiItem;          // the card template
  std::vector<engine::Ref<InvPreviewItem>> items;  // listed cards, oldest first
  engine::Ref<engine::Transform> container;
  std::string moneyIcon;
  std::string xpIcon;

  void Add(Item& newItem);
  void AddMoney(int money);
  void AddXP(int xp);
  void AddRecipe(Recipe& recipe);

  InvPreviewItem* CreateNewPreview();
  engine::Routine Autoremove(engine::Ref<InvPreviewItem> toRemove);
  void CheckMaxCount();

 private:
  // A money or experience card: its own icon, a title and the amount.
  void ShowEarned(const std::string& picture, const char* title, const std::string& amount);
  void Show(InvPreviewItem& card);
  static void Shrink(InvPreviewItem& card);
};
