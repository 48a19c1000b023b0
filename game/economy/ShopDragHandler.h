#pragma once
// The icon of a shop slot, dragged to buy (from the stock onto the purchase target) or to
// sell (from the player's list onto the sell target). Lifting it names the deal or the item
// and lights up the arrow of the target it belongs on.

#include "engine/ui/DragIcon.h"

namespace engine {
class Image;
}

class ShopSlot;

class ShopDragHandler : public engine::DragIcon {
 public:
  engine::Ref<engine::Image> image;  // taken at creation
  engine::Ref<ShopSlot> slot;        // the slot it sits in
  engine::Ref<engine::Transform> parent;

  void Awake() override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 private:
  engine::Image* Arrow() const;

  bool arrowLit_ = false;
};
