/*
 * Turns the tree of UI elements under each root canvas into screen rectangles, then into a flat
 * list for drawing and hit testing. Update walks down from a root canvas, placing each element
 * from its parent's size and letting fitters and layout groups act before the children are
 * visited. Place keeps an element's Transform and anchored position in step and stores
 * placedSize_, which Collect, ScreenRect and HitTest read later, so Graphics and ScreenRect
 * reflect the last placement. Refresh does the same work for a single element and its ancestors
 * between passes.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  Vec2 lo = glm::max(a.min, b.min);
  Vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
  return {lo, hi - lo};
}

// Scale applies first, then rotation, then translation, so an element turns and scales about its
// pivot.
Mat4 LocalMatrix(const Transform& t) {
  return glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(Mat4(1.0f), t.localScale());
}

// The screen bounds of a rectangle of `size` around `pivot` under a local-to-screen matrix.
Rect Bounds(const Mat4& toScreen, Vec2 pivot, Vec2 size) {
  // The pivot is the local origin: size 100 x 40 with pivot (0.5, 0.5) spans (-50, -20) to (50,
  // 20).
  Vec2 lo = -pivot * size, hi = lo + size;
  Vec2 min(INFINITY), max(-INFINITY);
  // All four corners are needed, since under a rotation any of them can be the extreme one.
  for (Vec2 corner : {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)}) {
    Vec2 p(toScreen * Vec4(corner, 0.0f, 1.0f));
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  return {min, max - min};
}

// Null for a missing component as well as a switched-off one. Parts caches components whatever
// their enabled state, so this test has to be made at each use.
template <class T>
T* Enabled(const Ref<T>& ref) {
  T* t = ref.Get();
  return t && t->enabled() ? t : nullptr;
}

}  // namespace

// What an element inherits from those above it. Collect takes it by value, so changes made for one
// subtree don't reach its siblings.
struct UiLayout::CollectState {
  Mat4 parentToScreen{1.0f};  // built on the way down instead of per element
  float alpha = 1.0f;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
  int sortingOrder = 0;
};

// Looking components up by type is the costly part of a pass: each element keeps its own,
// found again only when the set of components on its object changes.
const RectTransform::Parts& UiLayout::PartsOf(RectTransform& element) {
  RectTransform::Parts& parts = element.parts_;
  // A running hash over the instance ids, so adding, removing or replacing a component changes it.
  // Enabling or disabling one doesn't.
  uint64_t signature = 1469598103934665603ull;
  for (auto& c : element.gameObject().components())
    signature = (signature ^ c->InstanceId()) * 1099511628211ull;
  if (signature == parts.signature) return parts;
  GameObject& o = element.gameObject();
  parts.signature = signature;
  parts.canvas = o.GetComponent<Canvas>();
  parts.group = o.GetComponent<CanvasGroup>();
  parts.mask = o.GetComponent<RectMask2D>();
  parts.layout = o.GetComponent<LayoutGroup>();
  parts.fitter = o.GetComponent<ContentSizeFitter>();
  parts.images.clear();
  for (Image* image : o.GetComponents<Image>()) parts.images.push_back(image);
  parts.texts.clear();
  for (Text* text : o.GetComponents<Text>()) parts.texts.push_back(text);
  return parts;
}

bool UiLayout::IsRootCanvas(RectTransform& element) {
  Canvas* canvas = PartsOf(element).canvas.Get();
  return canvas && canvas->isRootCanvas();
}

// In the order they were enabled.
std::vector<Canvas*> UiLayout::RootCanvases(Scene& scene) {
  std::vector<Canvas*> out;
  for (Canvas* c : ComponentRegistry<Canvas>::Members())
    if (&c->gameObject().scene() == &scene && c->isActiveAndEnabled() && c->isRootCanvas())
      out.push_back(c);
  return out;
}

// ---- Placing ----

void UiLayout::Update(Scene& scene) {
  for (Canvas* canvas : RootCanvases(scene)) Update(*canvas);
}

void UiLayout::Update(Canvas& rootCanvas) {
  if (RectTransform* rt = rootCanvas.GetComponent<RectTransform>()) UpdateTree(*rt, nullptr);
}

// Top down, each element sized from its parent's size: a container is placed and sized before
// it arranges its children, and they before theirs.
void UiLayout::UpdateTree(RectTransform& element, const RectTransform* parent) {
  // Only the root comes without a parent. The parent's placedSize_ is already final here, which
  // saves working its size out again up the chain.
  if (parent)
    Place(element, *parent, parent->placedSize_);
  else
    Place(element);
  LayOut(element);
  for (Transform* child : element.transform().children()) {
    GameObject& o = child->gameObject();
    if (!o.activeInHierarchy()) continue;
    if (RectTransform* rt = o.GetComponent<RectTransform>()) UpdateTree(*rt, &element);
  }
}

void UiLayout::LayOut(RectTransform& element) {
  const RectTransform::Parts& parts = PartsOf(element);
  // Fitting comes before arranging, so the group distributes its children over the fitted size.
  if (ContentSizeFitter* fitter = Enabled(parts.fitter)) {
    fitter->Fit();
    Place(element);  // a new size may move it within its anchors
  }
  if (LayoutGroup* group = Enabled(parts.layout)) group->Arrange();
}

void UiLayout::Refresh(RectTransform& element) {
  // Runs from the element up to its root canvas, or to the last ancestor that still has a parent
  // rectangle.
  std::vector<RectTransform*> chain{&element};
  while (!IsRootCanvas(*chain.back()))
    if (RectTransform* parent = chain.back()->parentRect())
      chain.push_back(parent);
    else
      break;
  // Top down: each container arranges its children before the next one down is placed.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it == chain.rbegin())
      Place(**it);
    else
      Place(**it, **std::prev(it), (*std::prev(it))->placedSize_);
    // The element's ancestors arrange their children, which may move the next link. The element
    // itself is only fitted, as its own rectangle is what is wanted.
    if (*it != &element) {
      LayOut(**it);
    } else if (ContentSizeFitter* fitter = Enabled(PartsOf(element).fitter)) {
      fitter->Fit();
      Place(element);
    }
  }
}

void UiLayout::PlaceCanvas(Canvas& canvas) {
  float scale = canvas.scaleFactor();
  // In canvas units: a 1920 x 1080 screen at scale 2 gives a canvas of 960 x 540.
  Vec2 size = Input::screenSize() / scale;
  if (RectTransform* rt = canvas.GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.5f);
    rt->sizeDelta = size;
    rt->anchoredPosition = Vec2(0.0f);
    rt->placedSize_ = size;
  }
  // World space under a root canvas is screen pixels: the canvas's centre sits at the
  // screen's centre, one canvas unit `scale` pixels wide.
  canvas.transform().SetPosition(Vec3(Input::screenSize() * 0.5f, 0.0f));
  canvas.transform().SetLocalScale(Vec3(scale));
  if (RectTransform* rt = canvas.GetComponent<RectTransform>()) {
    rt->syncedAnchored_ = rt->anchoredPosition;
    // Read back after the move, because SetPosition works in world space and the local position
    // differs when the canvas has a parent.
    rt->syncedLocal_ = Vec2(canvas.transform().localPosition());
  }
}

void UiLayout::Place(RectTransform& element) {
  if (IsRootCanvas(element)) {
    PlaceCanvas(*PartsOf(element).canvas);
    return;
  }
  if (RectTransform* parent = element.parentRect()) {
    Place(element, *parent, parent->size());
  } else {
    element.placedSize_ = element.sizeDelta;  // not under a rectangle: only its Transform
  }
}

void UiLayout::Place(RectTransform& element, const RectTransform& parent, Vec2 parentSize) {
  element.placedSize_ = element.SizeIn(parentSize);
  Vec2 parentMin = -parent.pivot * parentSize;
  // Measured from the parent's pivot. A 200 x 100 parent with a centred pivot has parentMin (-100,
  // -50); both anchors at (0, 1) give (-100, 50), its top-left corner, and an anchoredPosition of
  // (10, -5) then puts the pivot at (-90, 45).
  Vec2 anchorPoint =
      parentMin +
      parentSize * (element.anchorMin + (element.anchorMax - element.anchorMin) * element.pivot);

  Transform& t = element.transform();
  Vec3 localPosition = t.localPosition();
  Vec2 local(localPosition);
  // The synced values start as NaN, which differs from everything, so on the first placement the
  // anchored position wins over the Transform. It also wins when both have changed.
  if (element.anchoredPosition != element.syncedAnchored_)
    local = anchorPoint + element.anchoredPosition;  // set by code or data
  else if (local != element.syncedLocal_)
    element.anchoredPosition = local - anchorPoint;  // moved by its Transform
  else
    local = anchorPoint + element.anchoredPosition;  // the parent may have changed
  localPosition.x = local.x;
  localPosition.y = local.y;
  t.SetLocalPosition(localPosition);
  element.syncedLocal_ = local;
  element.syncedAnchored_ = element.anchoredPosition;
}

Rect UiLayout::ScreenRect(const RectTransform& element) {
  return Bounds(element.transform().localToWorldMatrix(), element.pivot, element.placedSize_);
}

// ---- Listing what is drawn and hit ----

void UiLayout::Collect(RectTransform& element, CollectState state, std::vector<UiGraphic>& out) {
  const RectTransform::Parts& parts = PartsOf(element);
  if (Canvas* nested = parts.canvas.Get()) {
    // A disabled nested canvas hides its whole subtree.
    if (!nested->enabled()) return;
    if (nested->overrideSorting) state.sortingOrder = nested->sortingOrder;
  }
  if (CanvasGroup* group = Enabled(parts.group)) {
    // Nested groups at alpha 0.5 and 0.5 show at 0.25; ignoreParentGroups starts afresh from the
    // group's own values.
    state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
    state.blocks =
        group->ignoreParentGroups ? group->blocksRaycasts : state.blocks && group->blocksRaycasts;
  }
  Mat4 toScreen = state.parentToScreen * LocalMatrix(element.transform());
  state.parentToScreen = toScreen;
  if (!parts.images.empty() || !parts.texts.empty() || parts.mask) {
    Rect screen = Bounds(toScreen, element.pivot, element.placedSize_);
    auto add = [&](Component* graphic, bool raycastTarget) {
      out.push_back({graphic, &element, screen, state.alpha, state.blocks && raycastTarget,
                     state.clipped, state.clip, state.sortingOrder});
    };
    // Images go in before texts, so a label on the same object is drawn over its background.
    for (auto& image : parts.images)
      if (Image* i = Enabled(image)) add(i, i->raycastTarget);
    for (auto& text : parts.texts)
      if (Text* t = Enabled(text)) add(t, t->raycastTarget);
    // Done after the element's own graphics are listed, so a mask clips what is below it and not
    // itself. Nested masks narrow the clip further.
    if (Enabled(parts.mask)) {
      state.clip = state.clipped ? Intersect(state.clip, screen) : screen;
      state.clipped = true;
    }
  }
  for (Transform* child : element.transform().children()) {
    GameObject& o = child->gameObject();
    if (!o.activeInHierarchy()) continue;
    if (RectTransform* rt = o.GetComponent<RectTransform>()) Collect(*rt, state, out);
  }
}

std::vector<UiGraphic> UiLayout::Graphics(Scene& scene) {
  std::vector<UiGraphic> out;
  for (Canvas* canvas : RootCanvases(scene)) {
    RectTransform* rt = canvas->GetComponent<RectTransform>();
    if (!rt) continue;
    CollectState state;
    state.sortingOrder = canvas->sortingOrder;
    // Collect multiplies in the canvas's own local matrix, so the start is the matrix of whatever
    // is above it.
    if (Transform* above = canvas->transform().parent())
      state.parentToScreen = above->localToWorldMatrix();
    Collect(*rt, state, out);
  }
  // Must be stable: equal sorting orders keep canvas and hierarchy order, which decides what lies
  // on top.
  std::stable_sort(out.begin(), out.end(), [](const UiGraphic& a, const UiGraphic& b) {
    return a.sortingOrder < b.sortingOrder;
  });
  return out;
}

const UiGraphic* UiLayout::HitTest(const std::vector<UiGraphic>& graphics, Vec2 screenPoint) {
  // Back to front in the list, so the search runs from the end. The result points into `graphics`
  // and lasts only as long as that vector is unchanged.
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    if (!it->catchesHits || !it->screenRect.Contains(screenPoint)) continue;
    if (it->clipped && !it->clip.Contains(screenPoint)) continue;
    // The bounds hold; a turned element must also hold the point in its own rectangle.
    const RectTransform& rt = *it->rect;
    Vec3 scale = rt.transform().lossyScale();
    // A scale near zero can't be inverted to bring the point into local space.
    if (std::abs(scale.x) < kEpsilon || std::abs(scale.y) < kEpsilon) continue;  // squashed
    Vec2 local(rt.transform().InverseTransformPoint(Vec3(screenPoint, 0.0f)));
    Vec2 lo = -rt.pivot * rt.placedSize_;
    if (Rect{lo, rt.placedSize_}.Contains(local)) return &*it;
  }
  return nullptr;
}

bool UiLayout::GroupsAllowInteraction(const GameObject& object) {
  // Starts at the object itself. A group's own interactable is checked before ignoreParentGroups
  // ends the climb, so that flag shields only from groups higher up.
  for (const GameObject* o = &object; o; o = o->parentObject()) {
    CanvasGroup* group = o->GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    if (!group->interactable) return false;
    if (group->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace engine
