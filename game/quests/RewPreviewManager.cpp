/*
 * Builds the rows of a reward list by cloning templates into a shared container. UpdateStats comes
 * first, since it empties the container and puts in the money and experience rows; Add then
 * appends one row per item. Both go through AddRow and fill in only the parts of the row that are
 * set.
 */
#include "game/quests/RewPreviewManager.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/items/Item.h"
#include "game/quests/RewPreviewItem.h"

LR_COMPONENT(RewPreviewManager) {
  type.Field("uiReward", &RewPreviewManager::uiReward);
  type.Field("container", &RewPreviewManager::container);
  type.Field("expReward", &RewPreviewManager::expReward);
  type.Field("moneyReward", &RewPreviewManager::moneyReward);
  type.Field("scrollRect", &RewPreviewManager::scrollRect);
}

// The template's scale is read before the clone is shrunk to zero, because it is the tween's
// target. A clone without a RewPreviewItem still appears, but it is not listed and the caller gets
// nullptr.
RewPreviewItem* RewPreviewManager::AddRow(engine::GameObject* row) {
  if (!row || !container) return nullptr;
  engine::GameObject& clone = engine::Instantiate(*row, &container->transform());
  clone.SetActive(true);
  const engine::Vec3 scale = clone.transform().localScale();
  clone.transform().SetLocalScale(engine::Vec3(0));
  engine::Tween::Scale(clone.transform(), scale, 0.465f).SetEase(engine::Ease::OutBack);
  RewPreviewItem* item = clone.GetComponent<RewPreviewItem>();
  if (item) rewards.push_back(item);
  return item;
}

void RewPreviewManager::UpdateStats(int money, int exp) {
  if (container)
    for (engine::Transform* child : container->transform().children())
      engine::Destroy(child->gameObject());
  rewards.clear();
  if (RewPreviewItem* row = AddRow(moneyReward.Get()); row && row->name)
    row->name->text = std::to_string(money) + "$";
  if (RewPreviewItem* row = AddRow(expReward.Get()); row && row->name)
    row->name->text = std::to_string(exp) + " XP";
}

void RewPreviewManager::Add(Item& newReward) {
  RewPreviewItem* row = AddRow(uiReward.Get());
  if (!row) return;
  if (row->icon) row->icon->sprite = newReward.icon;
  if (row->name) row->name->text = newReward.name;
  if (row->background) {
    engine::Color tint = newReward.GetColor();
    // The item's colour gives only the hue; its own alpha is replaced, so all item rows are
    // equally translucent.
    tint.a = 0.39215687f;
    row->background->color = tint;
  }
}
