/*
 * Opens and closes the pause menu and switches its pages. Update turns the back keys into
 * ActivateUI or Back. Opening notes the pause state and the hub's uiOpened flag, and DiactivateUI
 * puts both back; open_ pairs the two, so a repeated call does nothing.
 */
#include "game/ui/PauseMenuUI.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/ModalScreen.h"
#include "game/core/GameManager.h"
#include "game/core/Pause.h"
#include "game/ui/PopUp.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/upgrades/UpgradeTreeUI.h"

using engine::Input;
using engine::KeyCode;

LR_COMPONENT(PauseMenuUI) {
  type.Field("menu", &PauseMenuUI::menu);
  type.Field("mainPage", &PauseMenuUI::mainPage);
  type.Field("controlsPage", &PauseMenuUI::controlsPage);
  type.Field("settingsUI", &PauseMenuUI::settingsUI);
  type.Field("pauseButton", &PauseMenuUI::pauseButton);
  type.Method("ActivateUI", &PauseMenuUI::ActivateUI);
  type.Method("DiactivateUI", &PauseMenuUI::DiactivateUI);
  type.Method("ShowSettings", &PauseMenuUI::ShowSettings);
  type.Method("ShowControls", &PauseMenuUI::ShowControls);
  type.Method("Back", &PauseMenuUI::Back);
  type.Method("Quit", &PauseMenuUI::Quit);
}

void PauseMenuUI::Awake() {
  if (menu) menu->SetActive(false);
}

void PauseMenuUI::Update() {
  // A shop, crafting or upgrade screen covers the playing screen, its pause button too.
  if (pauseButton && !open_) {
    const bool screenOpen = GameManager::instance && GameManager::instance->uiOpened;
    // Runs only while the menu is closed; ActivateUI has hidden the button for the time it is
    // open.
    const bool shown = !engine::ModalScreen::Top() && !screenOpen;
    if (pauseButton->activeSelf() != shown) pauseButton->SetActive(shown);
  }
  if (!Input::GetKeyDown(KeyCode::Escape) && !Input::GetKeyDown(KeyCode::Back)) return;
  // A shop, crafting or upgrade screen closes on back before the menu opens over it.
  GameManager* hub = GameManager::instance;
  // The tree may already have closed itself on this key press. It still answers true for the rest
  // of that frame, so one press does not close the tree and open the menu as well.
  const bool treeTakesBack = hub && hub->upgradeUI && hub->upgradeUI->TakesBackKey();
  if (!open_ && (engine::ModalScreen::TakesBackKey() || treeTakesBack)) return;
  if (open_)
    Back();
  else
    ActivateUI();
}

void PauseMenuUI::OnApplicationPause(bool paused) {
  // Coming back does not resume the game; the player closes the menu.
  if (!paused) return;
  ActivateUI();
  engine::Store().Save();
}

void PauseMenuUI::ActivateUI() {
  if (open_) return;
  open_ = true;
  // Must be read before Pause::On, or closing would find the game paused every time and never
  // resume it.
  wasPaused_ = Pause::paused;
  Pause::On();
  if (GameManager::instance) {
    wasUiOpened_ = GameManager::instance->uiOpened;
    GameManager::instance->uiOpened = true;
  }
  if (menu) menu->SetActive(true);
  if (pauseButton) pauseButton->SetActive(false);
  ShowOnly(mainPage.Get());
}

void PauseMenuUI::DiactivateUI() {
  if (!open_) return;
  if (settingsUI && settingsUI->gameObject().activeSelf()) settingsUI->DiactivateUI();
  open_ = false;
  if (menu) menu->SetActive(false);
  // If another screen is still open underneath, the next Update hides the button again.
  if (pauseButton) pauseButton->SetActive(true);
  if (GameManager::instance) GameManager::instance->uiOpened = wasUiOpened_;
  if (!wasPaused_) Pause::Off();
}

void PauseMenuUI::ShowSettings() {
  ShowOnly(nullptr);
  if (settingsUI) settingsUI->ActivateUI();
}

void PauseMenuUI::ShowControls() {
  ShowOnly(controlsPage.Get());
}

void PauseMenuUI::Back() {
  if (mainPage && mainPage->activeSelf()) {
    DiactivateUI();
    return;
  }
  if (settingsUI && settingsUI->gameObject().activeSelf()) settingsUI->DiactivateUI();
  ShowOnly(mainPage.Get());
}

void PauseMenuUI::Quit() {
  engine::Store().Save();
  engine::Engine::Current().Quit();
}

// Passing null hides both pages, which is how ShowSettings clears the way for the settings screen.
// A page given here grows in again even if it was already showing.
void PauseMenuUI::ShowOnly(engine::GameObject* page) {
  for (engine::GameObject* p : {mainPage.Get(), controlsPage.Get()})
    if (p && p != page) p->SetActive(false);
  if (settingsUI && settingsUI->gameObject().activeSelf()) settingsUI->DiactivateUI();
  if (page) PopUp::Show(*page);
}
