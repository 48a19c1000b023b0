/*
 * Gives the engine's drag icon its meaning in the shop. Lifting the icon tells the shown counter
 * what is being traded and highlights the matching arrow; ending the drag takes the highlight
 * back. The trade itself happens in the drop targets, which find this handler through the drag
 * event and read its slot, so a drag that ends elsewhere only leaves the selection behind.
 */
#include "game/economy/ShopDragHandler.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Vibration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopSlot.h"
#include "game/economy/ShopUI.h"

LR_COMPONENT(ShopDragHandler) {
  type.Base<engine::DragIcon>();
}

namespace {
constexpr float kHighlightSeconds = 0.25f;
}

void ShopDragHandler::Awake() {
  engine::DragIcon::Awake();
  image = GetComponent<engine::Image>();
  parent = transform().parent();
  if (parent) slot = parent->gameObject().GetComponentInParent<ShopSlot>();
}

// The screen's arrow of the target this icon belongs on.
engine::Image* ShopDragHandler::Arrow() const {
  ShopUI* screen = ShopUI::Main();
  if (!screen || !slot) return nullptr;
  return slot->isPurchasable ? screen->purchaseArrow.Get() : screen->sellArrow.Get();
}

void ShopDragHandler::OnBeginDrag(engine::PointerEventData& eventData) {
  engine::DragIcon::OnBeginDrag(eventData);
  // The base class decides whether the icon lifts; without a lift nothing is selected or lit.
  if (!isLifted() || !slot) return;
  if (ShopManager* shop = ShopUI::ShownShop()) {
    if (slot->isPurchasable)
      shop->SelectDeal(slot->deal);
    else
      shop->currentSell = slot->item;
  }
  // Remembered so that OnEndDrag undoes only a highlight that a drag of this icon began.
  arrowLit_ = true;
  if (engine::Image* arrow = Arrow()) {
    // Unscaled time keeps the highlight moving while the game is paused.
    engine::Tween::Scale(arrow->transform(), engine::Vec3(1.12f), kHighlightSeconds).Unscaled();
    // The colour is written in steps of 0 to 255 and divided down: the alpha of 120 becomes about
    // 0.47.
    engine::TweenColor(*arrow, engine::Color(97, 182, 253, 120) / 255.0f, kHighlightSeconds)
        .Unscaled();
  }
  engine::Vibration::Main().Vibrate(12);
}

void ShopDragHandler::OnEndDrag(engine::PointerEventData& eventData) {
  engine::DragIcon::OnEndDrag(eventData);
  // Also after a drop that put the icon home at once.
  if (!std::exchange(arrowLit_, false)) return;
  // Back to the resting look: normal size, and white at an alpha of 20 / 255, about 0.08.
  if (engine::Image* arrow = Arrow()) {
    engine::Tween::Scale(arrow->transform(), engine::Vec3(1), kHighlightSeconds).Unscaled();
    engine::TweenColor(*arrow, engine::Color(1, 1, 1, 20 / 255.0f), kHighlightSeconds).Unscaled();
  }
}
