// Loading and tweening of the basic user-interface components.

#include "engine/data/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

LR_ENUM(TextAlign, {"Left", TextAlign::Left}, {"Center", TextAlign::Center},
        {"Right", TextAlign::Right});

// The fields are plain members, so writing anchoredPosition moves nothing by itself:
// UiLayout::Place sees that it differs from the synced copy and places the element from it.
LR_COMPONENT(RectTransform) {
  type.Field("anchorMin", &RectTransform::anchorMin);
  type.Field("anchorMax", &RectTransform::anchorMax);
  type.Field("pivot", &RectTransform::pivot);
  type.Field("anchoredPosition", &RectTransform::anchoredPosition);
  type.Field("sizeDelta", &RectTransform::sizeDelta);
}

LR_COMPONENT(Image) {
  type.Field("color", &Image::color);
  type.Field("sprite", &Image::sprite);
  type.Field("raycastTarget", &Image::raycastTarget);
}

LR_COMPONENT(Text) {
  type.Field("text", &Text::text);
  type.Field("color", &Text::color);
  type.Field("fontSize", &Text::fontSize);
  type.Field("alignment", &Text::alignment);
  type.Field("raycastTarget", &Text::raycastTarget);
}

LR_COMPONENT(CanvasGroup) {
  type.Field("alpha", &CanvasGroup::alpha);
  type.Field("interactable", &CanvasGroup::interactable);
  type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// No fields to load: the registration alone makes the type known.
LR_COMPONENT(RectMask2D) {}

// The callbacks run after this function has returned, so they hold their own Ref to the image.
// Only the alpha channel is read and written, which leaves the red, green and blue free to change
// meanwhile.
Tween TweenAlpha(Image& image, float to, float duration) {
  Ref<Image> ref(image);
  return Tween::Value(
      image, [ref] { return ref->color.a; }, [ref](float a) { ref->color.a = a; }, to, duration);
}

// Writes all four channels, alpha included, so it competes with a TweenAlpha running on the same
// image.
Tween TweenColor(Image& image, const Color& to, float duration) {
  Ref<Image> ref(image);
  return Tween::Color(
      image, [ref] { return ref->color; }, [ref](const Vec4& c) { ref->color = c; }, to, duration);
}

}  // namespace engine
