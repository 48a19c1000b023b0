/*
 * Resizes an element to what its layout group prefers, on the axes set to PreferredSize. Nothing
 * changes when the rect or the group is absent, or when the group is disabled.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/data/Reflection.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LR_ENUM(FitMode, {"Unconstrained", FitMode::Unconstrained},
        {"PreferredSize", FitMode::PreferredSize});

LR_COMPONENT(ContentSizeFitter) {
  type.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
  type.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Fit() {
  RectTransform* rt = GetComponent<RectTransform>();
  LayoutGroup* group = GetComponent<LayoutGroup>();
  if (!rt || !group || !group->enabled()) return;
  Vec2 preferred = group->PreferredSize();
  // Starting from the current size leaves an Unconstrained axis as it was.
  Vec2 size = rt->size();
  if (horizontalFit == FitMode::PreferredSize) size.x = preferred.x;
  if (verticalFit == FitMode::PreferredSize) size.y = preferred.y;
  rt->SetSize(size);
}

}  // namespace engine
