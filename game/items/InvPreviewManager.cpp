/*
 * Builds the reward cards and times their lives. The public Add functions instantiate a card from
 * the template, fill whichever parts it has and hand it to Show. Show pops the card in, lists it,
 * starts its timer and enforces the limit. A card leaves the list either through its own timer or
 * by being pushed out, and both ways end in Shrink.
 */
#include "game/items/InvPreviewManager.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/economy/Recipe.h"
#include "game/items/InvPreviewItem.h"
#include "game/items/Item.h"

using engine::Tween;
using engine::Vec3;

namespace {
constexpr float kCardLife = 4.5f;
constexpr float kPopSeconds = 0.465f;
constexpr int kMaxListed = 4;
constexpr float kOwnIconScale = 0.93f;

void ScaleIcon(InvPreviewItem& card, float scale) {
  if (card.icon) card.icon->transform().SetLocalScale(Vec3(scale, scale, 1));
}
}  // namespace

LR_COMPONENT(InvPreviewManager) {
  type.Field("uiItem", &InvPreviewManager::uiItem);
  type.Field("container", &InvPreviewManager::container);
  type.Field("moneyIcon", &InvPreviewManager::moneyIcon);
  type.Field("xpIcon", &InvPreviewManager::xpIcon);
}

// The title line is left as the template has it; the other kinds of card overwrite it.
void InvPreviewManager::Add(Item& newItem) {
  InvPreviewItem* card = CreateNewPreview();
  if (!card) return;
  if (card->icon) card->icon->sprite = newItem.icon;
  if (card->name) card->name->text = newItem.name;
  if (card->background) {
    engine::Color tint = newItem.GetColor();
    // Only the alpha is replaced, 100 / 255 or about 0.39, so the rarity colour stays see-through
    // behind the text.
    tint.a = 100 / 255.0f;
    card->background->color = tint;
  }
  Show(*card);
}

void InvPreviewManager::AddMoney(int money) {
  ShowEarned(moneyIcon, "Money earned:", std::to_string(money) + "$");
}

void InvPreviewManager::AddXP(int xp) {
  ShowEarned(xpIcon, "XP earned:", std::to_string(xp) + " XP");
}

void InvPreviewManager::ShowEarned(const std::string& picture, const char* title,
                                   const std::string& amount) {
  InvPreviewItem* card = CreateNewPreview();
  if (!card) return;
  if (card->icon) card->icon->sprite = picture;
  ScaleIcon(*card, kOwnIconScale);
  if (card->title) card->title->text = title;
  if (card->name) card->name->text = amount;
  Show(*card);
}

void InvPreviewManager::AddRecipe(Recipe& recipe) {
  InvPreviewItem* card = CreateNewPreview();
  if (!card) return;
  if (recipe.item) {
    if (card->icon) card->icon->sprite = recipe.item->icon;
    if (card->name) card->name->text = recipe.item->name;
  }
  ScaleIcon(*card, kOwnIconScale);
  if (card->title) card->title->text = "Recipe learned:";
  // Every recipe card wears the epic colour, whatever its product's own rarity.
  const GameManager* hub = GameManager::instance;
  // The size test guards index 2: with fewer than three colours the template's own background
  // stays.
  if (card->background && hub && hub->rarityColors.size() > 2) {
    engine::Color tint = hub->rarityColors[2];
    tint.a = 150 / 255.0f;
    card->background->color = tint;
  }
  Show(*card);
}

// Returns nullptr without a template, or when the template carries no InvPreviewItem; callers then
// show nothing.
InvPreviewItem* InvPreviewManager::CreateNewPreview() {
  if (!uiItem) return nullptr;
  engine::GameObject& made = engine::Instantiate(*uiItem, container.Get());
  return made.GetComponent<InvPreviewItem>();
}

void InvPreviewManager::Show(InvPreviewItem& card) {
  engine::Transform& t = card.transform();
  // The end value is the scale the card has now, so a template of any size pops up from zero to
  // its own size.
  Tween::Scale(t, t.localScale(), kPopSeconds).From(Vec3(0.0f)).SetEase(engine::Ease::OutBack);
  items.emplace_back(&card);
  StartRoutine(Autoremove(&card));
  CheckMaxCount();
}

// The card may be destroyed during the wait, so the reference is tested afterwards. Dead
// references are dropped from the list, since they would otherwise count towards the limit.
engine::Routine InvPreviewManager::Autoremove(engine::Ref<InvPreviewItem> toRemove) {
  co_await engine::WaitSeconds(kCardLife);
  if (!toRemove) {
    std::erase_if(items, [](const engine::Ref<InvPreviewItem>& card) { return !card; });
    co_return;
  }
  auto listed = std::find(items.begin(), items.end(), toRemove);
  if (listed == items.end()) co_return;  // pushed out already
  items.erase(listed);
  Shrink(*toRemove);
}

void InvPreviewManager::CheckMaxCount() {
  if (static_cast<int>(items.size()) <= kMaxListed) return;
  // Copied before the erase, which shifts the remaining cards down and would leave a reference to
  // the front naming the next one.
  engine::Ref<InvPreviewItem> oldest = items.front();
  items.erase(items.begin());
  if (oldest) Shrink(*oldest);
}

void InvPreviewManager::Shrink(InvPreviewItem& card) {
  Tween::Scale(card.transform(), Vec3(0.0f), kPopSeconds).SetEase(engine::Ease::InBack);
  // Destruction waits as long as the tween runs, so the card is seen shrinking. It must already be
  // off the list, or it would still take up a place.
  engine::Destroy(card.gameObject(), kPopSeconds);
}
