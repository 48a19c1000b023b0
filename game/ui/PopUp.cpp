/*
 * Activates a panel and replaces any tween running on its transform with growth from zero to full
 * scale.
 */
#include "game/ui/PopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void PopUp::Show(engine::GameObject& panel) {
  panel.SetActive(true);
  engine::Tween::Kill(panel.transform());
  engine::Tween::Scale(panel.transform(), engine::Vec3(1), kSeconds)
      .From(engine::Vec3(0))
      .SetEase(engine::Ease::OutBack)
      .Unscaled();
}
