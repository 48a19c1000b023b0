#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

bool IsRootCanvasObject(const GameObject& object) {
  Canvas* c = object.GetComponent<Canvas>();
  return c && c->isRootCanvas();
}

Rect Intersect(const Rect& a, const Rect& b) {
  Vec2 lo = glm::max(a.min, b.min);
  Vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
  return {lo, hi - lo};
}

// The element's own-space point under a screen point; false when the element is squashed
// flat (a panel scaled to zero catches nothing).
bool ScreenToLocal(const RectTransform& element, Vec2 screenPoint, Vec2& local) {
  Vec3 scale = element.transform().lossyScale();
  if (std::abs(scale.x) < kEpsilon || std::abs(scale.y) < kEpsilon) return false;
  Vec3 p = element.transform().InverseTransformPoint(Vec3(screenPoint, 0.0f));
  local = Vec2(p);
  return true;
}

struct CollectState {
  float alpha = 1.0f;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
  int sortingOrder = 0;
};

void Collect(GameObject& object, CollectState state, std::vector<UiGraphic>& out) {
  if (!object.activeInHierarchy()) return;
  RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) return;  // not part of the user interface (canvases add their own)
  if (Canvas* nested = object.GetComponent<Canvas>()) {
    if (!nested->enabled()) return;
    if (nested->overrideSorting) state.sortingOrder = nested->sortingOrder;
  }
  if (CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
    state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
    state.blocks =
        group->ignoreParentGroups ? group->blocksRaycasts : state.blocks && group->blocksRaycasts;
  }
  auto add = [&](Component* graphic, bool raycastTarget) {
    out.push_back({graphic, rt, UiLayout::ScreenRect(*rt), state.alpha,
                   state.blocks && raycastTarget, state.clipped, state.clip, state.sortingOrder});
  };
  for (Image* image : object.GetComponents<Image>())
    if (image->enabled()) add(image, image->raycastTarget);
  for (Text* text : object.GetComponents<Text>())
    if (text->enabled()) add(text, text->raycastTarget);
  if (RectMask2D* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
    Rect r = UiLayout::ScreenRect(*rt);
    state.clip = state.clipped ? Intersect(state.clip, r) : r;
    state.clipped = true;
  }
  for (Transform* child : object.transform().children()) Collect(child->gameObject(), state, out);
}

}  // namespace

void UiLayout::Update(Scene& scene) {
  for (Canvas* canvas : scene.FindObjectsOfType<Canvas>())
    if (canvas->isRootCanvas()) Update(*canvas);
}

void UiLayout::Update(Canvas& rootCanvas) {
  UpdateTree(rootCanvas.gameObject());
}

void UiLayout::UpdateTree(GameObject& object) {
  RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) return;
  Place(*rt);
  LayOutChildren(object);
  for (Transform* child : object.transform().children())
    if (child->gameObject().activeInHierarchy()) UpdateTree(child->gameObject());
}

void UiLayout::Refresh(RectTransform& element) {
  std::vector<RectTransform*> chain{&element};
  while (!IsRootCanvasObject(chain.back()->gameObject()))
    if (RectTransform* parent = chain.back()->parentRect())
      chain.push_back(parent);
    else
      break;
  // Top down: each container arranges its children before the next one down is placed.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Place(**it);
    if (*it != &element) {
      LayOutChildren((*it)->gameObject());
    } else if (ContentSizeFitter* fitter = element.GetComponent<ContentSizeFitter>();
               fitter && fitter->enabled()) {
      fitter->Fit();
    }
  }
}

void UiLayout::LayOutChildren(GameObject& object) {
  if (ContentSizeFitter* fitter = object.GetComponent<ContentSizeFitter>();
      fitter && fitter->enabled())
    fitter->Fit();
  if (LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->enabled())
    group->Arrange();
}

void UiLayout::PlaceCanvas(Canvas& canvas) {
  float scale = canvas.scaleFactor();
  Vec2 size = canvas.size();
  if (RectTransform* rt = canvas.GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.5f);
    rt->sizeDelta = size;
    rt->anchoredPosition = Vec2(0.0f);
    rt->syncedAnchored_ = rt->anchoredPosition;
    rt->syncedLocal_ = Vec2(canvas.transform().localPosition);
  }
  // World space under a root canvas is screen pixels: the canvas's centre sits at the
  // screen's centre, one canvas unit `scale` pixels wide.
  canvas.transform().SetPosition(Vec3(size * scale * 0.5f, 0.0f));
  canvas.transform().localScale = Vec3(scale);
}

void UiLayout::Place(RectTransform& element) {
  if (IsRootCanvasObject(element.gameObject())) {
    PlaceCanvas(*element.GetComponent<Canvas>());
    return;
  }
  RectTransform* parent = element.parentRect();
  if (!parent) return;  // not under a rectangle: its Transform alone says where it is
  Vec2 parentSize = parent->size();
  Vec2 parentMin = -parent->pivot * parentSize;
  Vec2 anchorPoint =
      parentMin +
      parentSize * (element.anchorMin + (element.anchorMax - element.anchorMin) * element.pivot);

  Vec3& localPosition = element.transform().localPosition;
  Vec2 local(localPosition);
  if (element.anchoredPosition != element.syncedAnchored_)
    local = anchorPoint + element.anchoredPosition;  // set by code or data
  else if (local != element.syncedLocal_)
    element.anchoredPosition = local - anchorPoint;  // moved by its Transform
  else
    local = anchorPoint + element.anchoredPosition;  // the parent may have changed
  localPosition.x = local.x;
  localPosition.y = local.y;
  element.syncedLocal_ = local;
  element.syncedAnchored_ = element.anchoredPosition;
}

Rect UiLayout::ScreenRect(const RectTransform& element) {
  Rect r = element.rect();
  Mat4 m = element.transform().localToWorldMatrix();
  Vec2 lo(INFINITY), hi(-INFINITY);
  for (Vec2 corner : {r.min, Vec2(r.max().x, r.min.y), r.max(), Vec2(r.min.x, r.max().y)}) {
    Vec2 p(m * Vec4(corner, 0.0f, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

std::vector<UiGraphic> UiLayout::Graphics(Scene& scene) {
  std::vector<UiGraphic> out;
  for (Canvas* canvas : scene.FindObjectsOfType<Canvas>()) {
    if (!canvas->isRootCanvas() || !canvas->enabled()) continue;
    CollectState state;
    state.sortingOrder = canvas->sortingOrder;
    Collect(canvas->gameObject(), state, out);
  }
  std::stable_sort(out.begin(), out.end(), [](const UiGraphic& a, const UiGraphic& b) {
    return a.sortingOrder < b.sortingOrder;
  });
  return out;
}

const UiGraphic* UiLayout::HitTest(const std::vector<UiGraphic>& graphics, Vec2 screenPoint) {
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    if (!it->catchesHits) continue;
    if (it->clipped && !it->clip.Contains(screenPoint)) continue;
    Vec2 local;
    if (ScreenToLocal(*it->rect, screenPoint, local) && it->rect->rect().Contains(local))
      return &*it;
  }
  return nullptr;
}

bool UiLayout::GroupsAllowInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parentObject()) {
    CanvasGroup* group = o->GetComponent<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    if (!group->interactable) return false;
    if (group->ignoreParentGroups) break;
  }
  return true;
}

}  // namespace engine
