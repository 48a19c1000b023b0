/*
 * Mirrors the direct children's rectangles when the hand changes. Mirroring undoes itself, so an
 * unchanged value must return early or the layout would flip back.
 */
#include "game/ui/HandedLayout.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/RectTransform.h"

LR_COMPONENT(HandedLayout) {
  type.Method("SetLeftHanded", &HandedLayout::SetLeftHanded);
}

void HandedLayout::SetLeftHanded(bool value) {
  if (value == leftHanded_) return;
  leftHanded_ = value;
  for (engine::Transform* child : transform().children())
    if (auto* rect = child->gameObject().GetComponent<engine::RectTransform>())
      rect->MirrorHorizontally();
}
