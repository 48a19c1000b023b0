/*
 * Helpers for containers that arrange their children. A container collects the children to place,
 * measures itself, and uses the alignment fractions to share out its free space. It then passes
 * each child's corner and size to Place, which writes them into the child's anchors and updates
 * its position at once.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

LR_ENUM(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight});

LR_STRUCT(RectOffset) {
  type.Field("left", &RectOffset::left);
  type.Field("right", &RectOffset::right);
  type.Field("top", &RectOffset::top);
  type.Field("bottom", &RectOffset::bottom);
}

LR_COMPONENT(LayoutGroup) {
  type.Field("padding", &LayoutGroup::padding);
  type.Field("childAlignment", &LayoutGroup::childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform().children())
    if (child->gameObject().activeSelf())
      if (auto* rt = child->gameObject().GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

Vec2 LayoutGroup::OwnSize() const {
  RectTransform* self = GetComponent<RectTransform>();
  return self ? self->size() : Vec2(0.0f);
}

void LayoutGroup::Place(RectTransform& child, Vec2 topLeft, Vec2 size, Vec2 ownSize) const {
  child.anchorMin = child.anchorMax = Vec2(0.0f, 1.0f);
  child.sizeDelta = size;
  // The anchored position is the pivot measured upward, so y is negated: a 100 by 40 child with a
  // centred pivot at topLeft (10, 20) gets (60, -40).
  child.anchoredPosition =
      Vec2(topLeft.x + child.pivot.x * size.x, -(topLeft.y + (1.0f - child.pivot.y) * size.y));
  if (RectTransform* self = GetComponent<RectTransform>()) UiLayout::Place(child, *self, ownSize);
}

Vec2 LayoutGroup::AlignmentFraction() const {
  // Relies on the enum's order, three to a row from the top: MiddleRight is 5, so column 2 and row
  // 1 give (1, 0.5).
  int a = static_cast<int>(childAlignment);
  return Vec2((a % 3) * 0.5f, (a / 3) * 0.5f);
}

}  // namespace engine
