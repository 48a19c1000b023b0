/*
 * Scrolls content by changing its anchored position, from a drag, from its own momentum or from
 * code. Each path first calls UpdateBounds, which measures the content in the viewport's space,
 * then corrects the wanted position with CalculateOffset where edges matter, and ends in
 * SetContentPosition, which notifies listeners. During a drag LateUpdate only tracks the speed;
 * after release it uses that speed to glide, or springs the content back to its edge.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

LR_ENUM(ScrollRect::MovementType, {"Unrestricted", ScrollRect::MovementType::Unrestricted},
        {"Elastic", ScrollRect::MovementType::Elastic},
        {"Clamped", ScrollRect::MovementType::Clamped});

LR_COMPONENT(ScrollRect) {
  type.Field("content", &ScrollRect::content);
  type.Field("viewport", &ScrollRect::viewport);
  type.Field("horizontal", &ScrollRect::horizontal);
  type.Field("vertical", &ScrollRect::vertical);
  type.Field("movementType", &ScrollRect::movementType);
  type.Field("elasticity", &ScrollRect::elasticity);
  type.Field("inertia", &ScrollRect::inertia);
  type.Field("decelerationRate", &ScrollRect::decelerationRate);
  type.Field("onValueChanged", &ScrollRect::onValueChanged);
  type.Method("StopMovement", &ScrollRect::StopMovement);
}

namespace {
// Resistance past the edge: the further out, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
  // The result approaches viewSize but never reaches it: pulling 100 past the edge of a 200 view
  // moves the content about 43.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::View() {
  return viewport ? viewport.Get() : GetComponent<RectTransform>();
}

bool ScrollRect::UpdateBounds() {
  RectTransform* view = View();
  if (!view || !content) return false;
  UiLayout::Refresh(*content);
  viewBounds_ = view->rect();
  // The content's corners in the viewport's space.
  Rect r = content->rect();
  Mat4 toView = view->transform().worldToLocalMatrix() * content->transform().localToWorldMatrix();
  Vec2 lo(INFINITY), hi(-INFINITY);
  // All four corners are converted, since rotation or scale between the two spaces can make any of
  // them the outermost.
  for (Vec2 corner : {r.min, Vec2(r.max().x, r.min.y), r.max(), Vec2(r.min.x, r.max().y)}) {
    Vec2 p(toView * Vec4(corner, 0.0f, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Content smaller than the view counts as the view's size, grown around its pivot, so it
  // stays put instead of drifting inside the view.
  Vec2 size = hi - lo;
  Vec2 center = (lo + hi) * 0.5f;
  for (int axis = 0; axis < 2; ++axis) {
    float excess = viewBounds_.size[axis] - size[axis];
    if (excess > 0) {
      // Keeps the pivot's edge in place: with a pivot of 1, content of 100 in a view of 300 has
      // its centre lowered by 100, so the grown bounds keep their upper edge.
      center[axis] -= excess * (content->pivot[axis] - 0.5f);
      size[axis] = viewBounds_.size[axis];
    }
  }
  contentBounds_ = {center - size * 0.5f, size};
  return true;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  bool axes[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!axes[axis]) continue;
    // With the view at 0 to 200 and the content moved to 30 to 430, the lower edge has come 30
    // inside, so the offset is -30. The bounds are at least as large as the view, so both edges
    // cannot be inside at once.
    float lo = contentBounds_.min[axis] + delta[axis];
    float hi = contentBounds_.max()[axis] + delta[axis];
    float minOffset = viewBounds_.min[axis] - lo;
    float maxOffset = viewBounds_.max()[axis] - hi;
    if (minOffset < -0.001f)
      offset[axis] = minOffset;
    else if (maxOffset > 0.001f)
      offset[axis] = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 position, bool anyAxis) {
  // An axis the finger may not scroll keeps its present position.
  if (!horizontal && !anyAxis) position.x = content->anchoredPosition.x;
  if (!vertical && !anyAxis) position.y = content->anchoredPosition.y;
  if (position == content->anchoredPosition) return;
  content->SetAnchoredPosition(position);
  // The move has made the stored bounds stale; they are measured again before the listeners run.
  UpdateBounds();
  onValueChanged.Invoke();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (dragging_ || !UpdateBounds()) return;  // one finger scrolls at a time
  StopMovement();
  dragPointer_ = eventData.pointerId;
  // Measured in the viewport's space, which stays still while the content moves. OnDrag works from
  // these two starting points rather than adding up steps, so the content returns exactly when the
  // pointer does.
  pointerStart_ = View()->ScreenToLocalPoint(eventData.position);
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.pointerId != dragPointer_ || !UpdateBounds()) return;
  Vec2 pointer = View()->ScreenToLocalPoint(eventData.position);
  Vec2 position = contentStart_ + (pointer - pointerStart_);
  Vec2 offset = CalculateOffset(position - content->anchoredPosition);
  // This puts the content right at its edge. Elastic then gives back part of the overshoot: pulled
  // 100 past in a 200 view, it rests about 43 past.
  position += offset;
  if (movementType == MovementType::Elastic)
    for (int axis = 0; axis < 2; ++axis)
      if (offset[axis] != 0 && viewBounds_.size[axis] > 0)
        position[axis] -= RubberDelta(offset[axis], viewBounds_.size[axis]);
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnDisable() {
  // A drag left marked as running would make OnBeginDrag refuse new ones after the view is enabled
  // again.
  dragging_ = false;
  StopMovement();
}

void ScrollRect::LateUpdate() {
  if (!UpdateBounds()) return;
  float dt = Time::unscaledDeltaTime();
  // The speed below is a distance divided by dt, so a frame without time is skipped.
  if (dt <= 0) return;
  Vec2 offset = CalculateOffset(Vec2(0.0f));
  if (!dragging_ && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
    Vec2 position = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      // Comes before the inertia test, so stretched content springs back even with inertia off.
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        position[axis] =
            SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
        velocity_[axis] = std::abs(speed) < 1 ? 0.0f : speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowing independent of the frame rate: at 0.135 about
        // 37% of the speed is left after half a second. Below one unit a second it stops, where it
        // would otherwise creep on.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped)
      position += CalculateOffset(position - content->anchoredPosition);
    SetContentPosition(position);
  }
  if (dragging_ && inertia) {
    Vec2 newVelocity = (content->anchoredPosition - previousPosition_) / dt;
    // Blending evens out jerky pointer steps: at 60 frames a second each frame counts for about a
    // sixth, and from a tenth of a second on the new speed replaces the old.
    velocity_ = glm::mix(velocity_, newVelocity, Clamp01(dt * 10));
  }
  // Stored without a drag too, so that the first dragged frame measures only its own movement.
  previousPosition_ = content->anchoredPosition;
}

float ScrollRect::NormalizedPosition(int axis) {
  if (!UpdateBounds()) return 0;
  float hidden = contentBounds_.size[axis] - viewBounds_.size[axis];
  // With nothing hidden the division below has no meaning, so the answer is one end or the other.
  if (hidden <= 0.001f) return viewBounds_.min[axis] > contentBounds_.min[axis] + 0.001f ? 1 : 0;
  return (viewBounds_.min[axis] - contentBounds_.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
  if (!UpdateBounds()) return;
  float hidden = contentBounds_.size[axis] - viewBounds_.size[axis];
  // The inverse of NormalizedPosition: with 300 hidden, 0.25 puts the content's lower edge 75
  // below the view's. The value is not clamped, so one outside 0 to 1 goes past the ends.
  float wantedMin = viewBounds_.min[axis] - value * hidden;
  Vec2 position = content->anchoredPosition;
  position[axis] += wantedMin - contentBounds_.min[axis];
  SetContentPosition(position, true);  // code may set an axis the finger cannot scroll
}

float ScrollRect::horizontalNormalizedPosition() {
  return NormalizedPosition(0);
}
float ScrollRect::verticalNormalizedPosition() {
  return NormalizedPosition(1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedPosition(0, value);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
  SetNormalizedPosition(1, value);
}

}  // namespace engine
