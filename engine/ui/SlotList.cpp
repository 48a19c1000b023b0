/*
 * Fills a list with copies of a template up to a wanted count, starting with the minimum on Awake;
 * it never removes slots.
 */
#include "engine/ui/SlotList.h"

#include "engine/core/Scene.h"
#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(SlotList) {
  type.Field("slotTemplate", &SlotList::slotTemplate);
  type.Field("minimumCount", &SlotList::minimumCount);
}

void SlotList::Awake() {
  EnsureCount(minimumCount);
}

void SlotList::EnsureCount(int slots) {
  if (!slotTemplate) return;
  // Continues from the existing count: with three slots, asking for five adds those numbered 4 and
  // 5.
  for (int made = count(); made < slots; ++made) {
    GameObject& slot = gameObject().scene().Instantiate(*slotTemplate, &transform());
    slot.name = slotTemplate->name + " " + std::to_string(made + 1);
  }
}

}  // namespace engine
