/*
 * Moves the panel by whole screen widths and keeps its resting place twice, in screen terms for
 * drags and glides and in the parent's terms for OnDisable. A drag offsets the panel from that
 * place; its end, or GoToPage, settles the page, tells the indicators and listeners, and starts a
 * glide.
 */
#include "game/ui/upgrades/PageSwiper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"

using engine::Vec3;

LR_COMPONENT(PageSwiper) {
  type.Field("panelLocation", &PageSwiper::panelLocation);
  type.Field("percentThreshold", &PageSwiper::percentThreshold);
  type.Field("easing", &PageSwiper::easing);
  type.Field("totalPages", &PageSwiper::totalPages);
  type.Field("currentPage", &PageSwiper::currentPage);
  type.Field("pages", &PageSwiper::pages);
  type.Field("onPageChanged", &PageSwiper::onPageChanged);
  type.Method("GoToPage", &PageSwiper::GoToPage);
}

void PageSwiper::Awake() {
  // The authored position is taken as the resting place of the authored currentPage, so the two
  // must agree.
  panelLocation = transform().position();
  restLocal_ = transform().localPosition();
  UpdateIndicators();
}

// A glide cut short by the screen closing would leave the panel between two pages. The
// screen shrinks away before it goes: in screen terms the panel's place is lost there, so it
// returns to it in its parent's terms.
void PageSwiper::OnDisable() {
  glide_ = {};
  transform().SetLocalPosition(restLocal_);
}

void PageSwiper::SetRest(const Vec3& location) {
  panelLocation = location;
  const engine::Transform* parent = transform().parent();
  const float scale = parent ? parent->lossyScale().x : 1.0f;
  // With a parent scale of 0.5, a gap of 100 on screen is 200 in local terms. Near zero the
  // division would blow up, so the last local place is kept.
  if (std::abs(scale) > 1e-3f)
    restLocal_ = transform().localPosition() + (location - transform().position()) / scale;
}

void PageSwiper::OnDrag(engine::PointerEventData& eventData) {
  // The finger takes the panel from a glide still under way.
  if (glide_) StopRoutine(glide_);
  glide_ = {};
  const float difference = eventData.position.x - eventData.pressPosition.x;
  // Measured from the resting place and the press point, not added up per event, so the panel
  // cannot drift from the finger.
  transform().SetPosition(panelLocation + Vec3(difference, 0, 0));
}

void PageSwiper::OnEndDrag(engine::PointerEventData& eventData) {
  const float width = static_cast<float>(engine::Input::screenWidth());
  if (width <= 0) return;
  // Positive when dragged to the left, towards the next page.
  const float percentage = (eventData.pressPosition.x - eventData.position.x) / width;
  // On a screen 1000 wide with a threshold of 0.2, a drag of 150 gives 0.15 and glides back
  // without telling the listeners.
  if (std::abs(percentage) < percentThreshold) {
    GlideTo(panelLocation);
    return;
  }
  // Stays the target when there is no page on that side, so a long drag past either end also
  // glides back.
  Vec3 newLocation = panelLocation;
  if (percentage > 0 && currentPage < totalPages) {
    currentPage += 1;
    newLocation += Vec3(-width, 0, 0);
  } else if (percentage < 0 && currentPage > 1) {
    currentPage -= 1;
    newLocation += Vec3(width, 0, 0);
  }
  UpdateIndicators();
  GlideTo(newLocation);
  SetRest(newLocation);
}

void PageSwiper::GoToPage(int page) {
  // The inner max keeps the upper bound from falling below 1, which std::clamp does not allow.
  page = std::clamp(page, 1, std::max(totalPages, 1));
  const float width = static_cast<float>(engine::Input::screenWidth());
  // Needs the old currentPage, so it runs before the assignment: from page 1 to 3 at width 1000
  // the place shifts by -2000.
  SetRest(panelLocation + Vec3(width * static_cast<float>(currentPage - page), 0, 0));
  currentPage = page;
  UpdateIndicators();
  GlideTo(panelLocation);
}

void PageSwiper::UpdateIndicators() {
  for (size_t i = 0; i < pages.size(); ++i) {
    engine::Image* indicator = pages[i].Get();
    if (!indicator) continue;
    const bool current = static_cast<int>(i) == currentPage - 1;
    indicator->transform().SetLocalScale(Vec3(current ? 1.2f : 0.95f));
    indicator->color = engine::Color(1, 1, 1, current ? 1 : 55.0f / 255);
  }
  // Raised on every call, so listeners also hear the starting page from Awake and may hear the
  // same page again.
  onPageChanged.Invoke(currentPage - 1);
}

void PageSwiper::GlideTo(const Vec3& target) {
  if (glide_) StopRoutine(glide_);
  glide_ = StartRoutine(SmoothMove(transform().position(), target, easing));
}

engine::Routine PageSwiper::SmoothMove(Vec3 startpos, Vec3 endpos, float seconds) {
  float t = 0;
  while (t <= 1) {
    // A duration of zero steps straight past 1, so the panel arrives in a single pass. The clamp
    // below makes the last pass land exactly on endpos, however long the frame was.
    t += seconds > 0 ? engine::Time::unscaledDeltaTime() / seconds : 2;
    const float s = std::clamp(t, 0.0f, 1.0f);
    transform().SetPosition(startpos + (endpos - startpos) * (s * s * (3 - 2 * s)));
    co_await engine::NextFrame();
  }
}
