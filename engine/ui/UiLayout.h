#pragma once
// The layout pass of the user interface, shared by the event system and the renderer: it
// places every element of the active canvases on screen, and lists what is drawn and hit,
// back to front.
//
//   UiLayout::Update(scene);
//   for (const UiGraphic& g : UiLayout::Graphics(scene)) Draw(g.screenRect, g.alpha, ...);

#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

// An Image or a Text as the frame shows it.
struct UiGraphic {
  Component* graphic = nullptr;  // the Image or the Text
  RectTransform* rect = nullptr;
  Rect screenRect;           // pixels, bottom-left origin
  float alpha = 1.0f;        // the CanvasGroups' alphas above it, multiplied
  bool catchesHits = false;  // a raycast target no CanvasGroup lets hits through
  bool clipped = false;      // a RectMask2D above it...
  Rect clip;                 // ...limits it to this screen rectangle
  int sortingOrder = 0;
};

class UiLayout {
 public:
  // Places every element of every active canvas.
  static void Update(Scene& scene);
  static void Update(Canvas& rootCanvas);
  // Brings one element and the chain above it up to date (for reading its rectangle between
  // passes).
  static void Refresh(RectTransform& element);
  // Places one element in its parent's rectangle as things stand.
  static void Place(RectTransform& element);
  // The same, the parent's size already known (layout groups placing their children).
  static void Place(RectTransform& element, const RectTransform& parent, Vec2 parentSize);
  // The screen bounds as of the last placement: cheap, for drawing right after Update.
  static Rect ScreenRect(const RectTransform& element);

  // The enabled Images and Texts of the active canvases as of the last Update, back to
  // front: by sorting order, then hierarchy order (later siblings on top).
  static std::vector<UiGraphic> Graphics(Scene& scene);
  // The topmost graphic that catches hits at a screen point, or null.
  static const UiGraphic* HitTest(const std::vector<UiGraphic>& graphics, Vec2 screenPoint);
  // False when a CanvasGroup above the object turns interaction off.
  static bool GroupsAllowInteraction(const GameObject& object);

 private:
  struct CollectState;
  static std::vector<Canvas*> RootCanvases(Scene& scene);
  static const RectTransform::Parts& PartsOf(RectTransform& element);
  static bool IsRootCanvas(RectTransform& element);
  static void PlaceCanvas(Canvas& canvas);
  static void UpdateTree(RectTransform& element, const RectTransform* parent);
  static void LayOut(RectTransform& element);
  static void Collect(RectTransform& element, CollectState state, std::vector<UiGraphic>& out);
};

}  // namespace engine
