#pragma once
// A horizontal pager for a panel of screen-wide pages side by side: a drag moves the panel
// with the finger, and when it ends past percentThreshold of the screen's width the panel
// glides to the next or previous page, else back. It glides on unscaled time, so it also
// pages while the game is paused. The indicators show the current page.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Image;
}

class PageSwiper : public engine::Component,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
 public:
  engine::Vec3 panelLocation{0.0f};  // the panel's resting place for the current page
  float percentThreshold = 0.2f;
  float easing = 0.5f;  // seconds of a glide
  int totalPages = 1;
  int currentPage = 1;                            // counted from 1
  std::vector<engine::Ref<engine::Image>> pages;  // one indicator per page
  // The page reached, counted from 0, as the folder tabs count them.
  engine::EventList<int> onPageChanged;

  void Awake() override;
  void OnDisable() override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  // Glides to a page (counted from 1); bound to tabs.
  void GoToPage(int page);

 private:
  void UpdateIndicators();
  // The resting place of the current page, kept in screen and in the parent's terms.
  void SetRest(const engine::Vec3& location);
  void GlideTo(const engine::Vec3& target);
  engine::Routine SmoothMove(engine::Vec3 startpos, engine::Vec3 endpos, float seconds);

  engine::RoutineHandle glide_;
  engine::Vec3 restLocal_{0.0f};
};
