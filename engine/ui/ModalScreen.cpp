/*
 * Opens and closes screens over the game, with one shared list deciding which of them hears the
 * back key. Open and Close switch the state and the pause at once, while the tween and the hiding
 * routine run on behind them. So a screen that is shrinking away is already closed but still
 * shown, and opening it again must cancel the pending hide.
 */
#include "engine/ui/ModalScreen.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Input.h"
#include "engine/tween/Tween.h"

namespace engine {

LR_COMPONENT(ModalScreen) {
  type.Field("ui", &ModalScreen::ui);
  type.Field("shownScale", &ModalScreen::shownScale);
  type.Field("seconds", &ModalScreen::seconds);
  type.Field("onBack", &ModalScreen::onBack);
  type.Method("Open", &ModalScreen::Open);
  type.Method("Close", &ModalScreen::Close);
}

namespace {

// The open screens, the last opened on top.
std::vector<Ref<ModalScreen>>& OpenScreens() {
  static std::vector<Ref<ModalScreen>> screens;
  // Close and OnDestroy leave their entry in the list; closed and destroyed screens are dropped
  // here, on the next access.
  std::erase_if(screens, [](const Ref<ModalScreen>& s) { return !s || !s->isOpen(); });
  return screens;
}

// The frame in which a screen last used the back key; it starts at the largest value, so that no
// early frame counts as taken.
uint64_t backTakenFrame = ~uint64_t{0};

void SwitchPause(bool paused) {
  if (ModalScreen::pauseSwitch)
    ModalScreen::pauseSwitch(paused);
  else
    Time::SetTimeScale(paused ? 0.0f : 1.0f);
}

bool BackPressed() {
  return Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Back);
}

}  // namespace

ModalScreen* ModalScreen::Top() {
  auto& screens = OpenScreens();
  return screens.empty() ? nullptr : screens.back().Get();
}

bool ModalScreen::TakesBackKey() {
  return Top() || backTakenFrame == Time::frameCount();
}

GameObject* ModalScreen::Shown() const {
  return ui ? ui.Get() : &gameObject();
}

bool ModalScreen::isShown() const {
  GameObject* shown = Shown();
  return shown && shown->activeSelf();
}

void ModalScreen::Open() {
  GameObject* shown = Shown();
  if (shown && (!isShown() || hiding_)) {
    // A hide still pending would switch the reopened tree off partway through its growing.
    if (hiding_) StopRoutine(std::exchange(hiding_, {}));
    shown->SetActive(true);
    Tween::Kill(shown->transform());
    Tween::Scale(shown->transform(), Vec3(shownScale), seconds)
        .From(Vec3(0.0f))
        .SetEase(Ease::OutBack)
        .Unscaled();
  }
  if (!open_) {
    open_ = true;
    OpenScreens().emplace_back(*this);
  }
  SwitchPause(true);
}

void ModalScreen::Close() {
  GameObject* shown = Shown();
  if (shown && isShown() && !hiding_) {
    Tween::Kill(shown->transform());
    Tween::Scale(shown->transform(), Vec3(0.0f), seconds).SetEase(Ease::InBack).Unscaled();
    // The routine is this component's: on the shown tree itself it would end as it hides.
    hiding_ = StartRoutine(HideAfter(*shown, seconds));
  }
  open_ = false;
  SwitchPause(false);
}

Routine ModalScreen::HideAfter(Ref<GameObject> shown, double delay) {
  co_await WaitRealSeconds(delay);
  // Close does not start hiding while this is set, so leaving it would keep the screen from hiding
  // the next time.
  hiding_ = {};
  if (shown) shown->SetActive(false);
}

void ModalScreen::Update() {
  // Once the top screen closes, the one beneath is on top within the same frame; the frame check
  // keeps one key press from closing both.
  if (!open_ || Top() != this || !BackPressed() || backTakenFrame == Time::frameCount()) return;
  backTakenFrame = Time::frameCount();
  if (onBack.calls.empty() && onBack.listenerCount() == 0)
    Close();
  else
    onBack.Invoke();
}

void ModalScreen::OnDestroy() {
  // A screen destroyed while open would otherwise leave the game paused.
  if (open_) {
    open_ = false;
    SwitchPause(false);
  }
}

}  // namespace engine
