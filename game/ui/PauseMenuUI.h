#pragma once
// The pause menu: opened by Esc, a gamepad's start button (which presses Esc), a phone's back
// gesture or the pause button, and by itself when the game loses focus or goes to the
// background (which also saves). While it is open the game is paused; closing it leaves the
// game paused only if something else had paused it. Its pages: the menu (resume, settings,
// controls, quit), the settings and the controls. Esc or back on a page returns to the menu;
// on the menu it resumes.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SettingsUI;

class PauseMenuUI : public engine::Component {
 public:
  engine::Ref<engine::GameObject> menu;  // the backdrop and the pages
  engine::Ref<engine::GameObject> mainPage;
  engine::Ref<engine::GameObject> controlsPage;
  engine::Ref<SettingsUI> settingsUI;
  engine::Ref<engine::GameObject> pauseButton;  // hidden while the menu is open

  bool isOpen() const { return open_; }

  void ActivateUI();
  void DiactivateUI();
  void ShowSettings();
  void ShowControls();
  // From a page back to the menu; from the menu, resumes.
  void Back();
  // Saves and ends the game.
  void Quit();

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void ShowOnly(engine::GameObject* page);

  bool open_ = false;
  bool wasPaused_ = false;
  bool wasUiOpened_ = false;
};
