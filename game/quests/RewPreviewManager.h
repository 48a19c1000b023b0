#pragma once
// The list of what a quest pays, one row per reward: the money, the experience, then each
// item. Rows pop in; showing a new list destroys the rows of the last one.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

class Item;
class RewPreviewItem;

class RewPreviewManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> uiReward;  // template of an item row
  std::vector<engine::Ref<RewPreviewItem>> rewards;
  engine::Ref<engine::RectTransform> container;
  engine::Ref<engine::GameObject> expReward;    // template of the experience row
  engine::Ref<engine::GameObject> moneyReward;  // template of the money row
  engine::Ref<engine::ScrollRect> scrollRect;

  void UpdateStats(int money, int exp);
  void Add(Item& newReward);

 private:
  // A clone of `row` in the container, popped in and listed; nullptr without a template.
  RewPreviewItem* AddRow(engine::GameObject* row);
};
