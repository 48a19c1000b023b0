/*
 * Steers the bot to the crafting station and taps recipes through there, one gesture per call of
 * Act. The base class's Step calls Open each frame until the screen is open, then Act whenever the
 * queued taps have played out and the layout stands still. Act first books the result of the
 * previous craft tap and then looks for the next recipe, so lastCraft_ and lastUnits_ carry one
 * craft over to the following call.
 */
#include "game/bot/CraftTask.h"

#include <algorithm>

#include "engine/ui/ModalScreen.h"
#include "engine/ui/Text.h"
#include "game/bot/BotNeeds.h"
#include "game/economy/CraftingManager.h"
#include "game/economy/CraftingRecipeSlot.h"
#include "game/economy/CraftingUI.h"
#include "game/economy/Recipe.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"

namespace {

// Units of a list entry, or of the ammunition or special an item counts under.
int UnitsOf(const Item& item) {
  Inventory* inventory = Inventory::instance;
  if (!inventory) return 0;
  const int index = inventory->IndexOf(item);
  if (index >= 0) return inventory->itemsCount[index];
  // Not an entry of the list, so it is matched by name against ammunition and specials, and the
  // counts of all matches are added up.
  int units = 0;
  for (const auto& [kind, ammoItem] : inventory->ammoItems)
    if (ammoItem && ammoItem->name == item.name) units += inventory->ammo.at(kind);
  for (const auto& [id, special] : inventory->specialsItems)
    if (special && special->name == item.name) units += inventory->specialsCount.at(id);
  return units;
}

}  // namespace

CraftingManager* CraftTask::Station() {
  return Inventory::instance ? Inventory::instance->craftingManager.Get() : nullptr;
}

CraftingUI* CraftTask::Ui() {
  CraftingManager* station = Station();
  return station ? station->craftingUI.Get() : nullptr;
}

// Goes by the station's recipe list rather than the screen's slots, and takes no account of
// tries_, which belongs to a single task.
bool CraftTask::HasWork() {
  CraftingManager* station = Station();
  if (!station) return false;
  return std::any_of(station->recipes.begin(), station->recipes.end(),
                     [](const Recipe* r) { return r && HasMaterials(*r) && Worth(*r); });
}

bool CraftTask::HasMaterials(const Recipe& recipe) {
  Inventory* inventory = Inventory::instance;
  // The two lists are read in parallel by index, so a recipe whose lists differ in length counts
  // as not craftable.
  if (!inventory || recipe.materials.size() != recipe.materialsCount.size()) return false;
  for (size_t i = 0; i < recipe.materials.size(); ++i) {
    // A null material gets -1, the same as one not held, and fails the recipe. With 2 held and 3
    // asked for, 2 < 3 fails it too.
    const int index = recipe.materials[i] ? inventory->IndexOf(*recipe.materials[i]) : -1;
    if (index < 0 || inventory->itemsCount[index] < recipe.materialsCount[i]) return false;
  }
  return true;
}

bool CraftTask::Worth(const Recipe& recipe) {
  if (!recipe.item || !BotNeeds::Wants(*recipe.item, 1)) return false;
  return std::none_of(recipe.materials.begin(), recipe.materials.end(),
                      [&](const Item* m) { return m && m->itemType() == recipe.item->itemType(); });
}

engine::ModalScreen* CraftTask::Modal() const {
  CraftingUI* screen = Ui();
  return screen ? screen->ui.Get() : nullptr;
}

bool CraftTask::Open(std::vector<engine::InputEvent>& input) {
  CraftingManager* station = Station();
  if (!station) return false;
  // The stick has to be pushed anew each frame; Step notes the event and lets the stick go once
  // the screen opens.
  input.push_back(WalkInto(station->gameObject()));
  return true;
}

void CraftTask::TakeStock() {
  // Compares with the units held before the tap, so a tap that made nothing is not counted, and
  // one that yielded several units counts once.
  if (lastCraft_ && lastCraft_->item && UnitsOf(*lastCraft_->item) > lastUnits_) ++crafted_;
  lastCraft_ = nullptr;
}

CraftingRecipeSlot* CraftTask::NextRecipe() {
  CraftingUI* screen = Ui();
  if (!screen) return nullptr;
  for (CraftingRecipeSlot* slot : screen->recipeSlots) {
    const Recipe* recipe = slot ? slot->recipe : nullptr;
    if (!recipe || !slot->gameObject().activeInHierarchy()) continue;
    // A recipe seen for the first time gets its zero here from operator[].
    if (tries_[recipe->assetPath] < kTries && HasMaterials(*recipe) && Worth(*recipe)) return slot;
  }
  return nullptr;
}

bool CraftTask::Act() {
  TakeStock();
  CraftingManager* station = Station();
  engine::GameObject* root = Screen();
  if (!station || !root) return false;
  while (CraftingRecipeSlot* slot = NextRecipe()) {
    Recipe* recipe = slot->recipe;
    // Counted before anything can fail, so each pass uses up a try and the loop must end. Choosing
    // the recipe costs one as well: of 12 tries, a recipe not yet chosen has at most 11 left for
    // crafting.
    ++tries_[recipe->assetPath];
    auto* rect = slot->GetComponent<engine::RectTransform>();
    // First the recipe, then the button once it reads that it can craft.
    if (station->currentRecipe != recipe) {
      if (rect && taps().Tap(*rect)) return true;
      continue;
    }
    engine::RectTransform* button = ScreenTaps::FindByName(*root, "Craft Button");
    auto* label = button ? button->gameObject().GetComponentInChildren<engine::Text>() : nullptr;
    // Nothing changes within the frame, so a button reading otherwise uses up this recipe's tries
    // at once and the loop goes on to the next.
    if (!label || label->text != "Craft") continue;
    lastCraft_ = recipe;
    // Must be read before the tap is queued. The product is not null here, since Worth has checked
    // it.
    lastUnits_ = UnitsOf(*recipe->item);
    if (taps().Tap(*button)) return true;
  }
  return false;
}
