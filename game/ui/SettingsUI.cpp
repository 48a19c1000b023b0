/*
 * Shows and hides the settings screen, has its rows reread their values and passes a reset on to
 * Settings.
 */
#include "game/ui/SettingsUI.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/platform/KeyValueStore.h"
#include "game/ui/PopUp.h"
#include "game/ui/SettingRow.h"
#include "game/ui/Settings.h"

LR_COMPONENT(SettingsUI) {
  type.Method("ActivateUI", &SettingsUI::ActivateUI);
  type.Method("DiactivateUI", &SettingsUI::DiactivateUI);
  type.Method("ResetToDefaults", &SettingsUI::ResetToDefaults);
  type.Method("Refresh", &SettingsUI::Refresh);
}

void SettingsUI::ActivateUI() {
  PopUp::Show(gameObject());
  Refresh();
}

void SettingsUI::DiactivateUI() {
  gameObject().SetActive(false);
  // Settings::Set writes values into the store without calling Save, so closing the screen does
  // it.
  engine::Store().Save();
}

void SettingsUI::ResetToDefaults() {
  if (Settings::instance) Settings::instance->ResetToDefaults();
  // The reset changes the values behind the rows, so they have to be told to read them again.
  Refresh();
}

void SettingsUI::Refresh() {
  for (SettingRow* row : gameObject().GetComponentsInChildren<SettingRow>()) row->Refresh();
}
