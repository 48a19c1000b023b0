#pragma once
// Layout of a user-interface element inside its parent's rectangle, in canvas units.
//
// The element's Transform holds where it really sits: under a canvas, world space is screen
// pixels (bottom-left origin), so transform().position() of an element is its pivot on
// screen, and tweens and drags move elements through the Transform as usual. The anchored
// position is kept in step with it by the layout pass (UiLayout): whichever of the two was
// changed since the last pass wins; when neither was, the anchored position is kept and the
// element follows its anchors (a resized screen).

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Image;
class LayoutGroup;
class RectMask2D;
class Text;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span

  // The size in canvas units: the parent's size over the anchors' span, plus sizeDelta.
  Vec2 size() const;
  Vec2 SizeIn(Vec2 parentSize) const { return parentSize * (anchorMax - anchorMin) + sizeDelta; }
  // The rectangle in the element's own space, around its pivot.
  Rect rect() const;
  // Sets sizeDelta so that the element has this size under its current anchors.
  void SetSize(Vec2 size);
  // Sets the anchored position and moves the Transform to match at once.
  void SetAnchoredPosition(Vec2 position);
  // Swaps left and right within the parent: anchors, pivot and position mirrored about its
  // vertical centre line, so that mirroring twice restores the element.
  void MirrorHorizontally();

  // Where the element is on screen, in pixels with the origin at the bottom left (the bounds
  // of its corners). Brings the element and its parents up to date first.
  Rect GetScreenRect();
  bool ContainsScreenPoint(Vec2 screenPoint);
  // A screen point in the element's own space (canvas units, origin at the pivot).
  Vec2 ScreenToLocalPoint(Vec2 screenPoint);

  // Placed as soon as it wakes or is shown, so creation calls already read where it is (the
  // calls after its own: list it first on an object).
  void OnEnable() override;

  // The RectTransform of the parent object, if it has one.
  RectTransform* parentRect() const;
  // The nearest canvas at or above this element, and the outermost one.
  Canvas* canvas() const;
  Canvas* rootCanvas() const;

 private:
  friend class UiLayout;
  // The user-interface components on this object, found again when its components change.
  struct Parts {
    uint64_t signature = 0;
    Ref<Canvas> canvas;
    Ref<CanvasGroup> group;
    Ref<RectMask2D> mask;
    Ref<LayoutGroup> layout;
    Ref<ContentSizeFitter> fitter;
    std::vector<Ref<Image>> images;
    std::vector<Ref<Text>> texts;
  };
  Parts parts_;
  // What the last layout pass saw, to tell which side changed since.
  Vec2 syncedLocal_{NAN};
  Vec2 syncedAnchored_{NAN};
  Vec2 placedSize_{0.0f};
};

}  // namespace engine
