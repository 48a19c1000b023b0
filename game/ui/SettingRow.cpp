/*
 * Ties a slider or a toggle to one named setting. A change by the player goes through Change to
 * Settings and returns through Refresh, which sets the controls without notifying them; otherwise
 * each refresh would raise another change.
 */
#include "game/ui/SettingRow.h"

#include <cmath>

#include "engine/data/Reflection.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/Settings.h"

LR_COMPONENT(SettingRow) {
  type.Field("setting", &SettingRow::setting);
  type.Field("slider", &SettingRow::slider);
  type.Field("toggle", &SettingRow::toggle);
  type.Field("valueText", &SettingRow::valueText);
  type.Method("Refresh", &SettingRow::Refresh);
}

void SettingRow::Awake() {
  // Held weakly: the controls may outlive the row.
  engine::Ref<SettingRow> self(this);
  if (slider)
    slider->onValueChanged.AddListener([self](float value) {
      if (self) self->Change(value);
    });
  if (toggle)
    toggle->onValueChanged.AddListener([self](bool on) {
      if (self) self->Change(on ? 1.0f : 0.0f);
    });
}

// Catches changes made while the row was hidden, such as a reset.
void SettingRow::OnEnable() {
  Refresh();
}

void SettingRow::Change(float value) {
  if (!Settings::instance) return;
  Settings::instance->Set(setting, value);
  Refresh();  // the value as stored: clamped to its range
}

void SettingRow::Refresh() {
  if (!Settings::instance) return;
  const float value = Settings::instance->Get(setting);
  if (slider) slider->SetValueWithoutNotify(value);
  if (toggle) toggle->SetIsOnWithoutNotify(value >= 0.5f);
  // The value is a factor, so 1.5 reads "150%".
  if (valueText) valueText->text = std::to_string(std::lround(value * 100)) + "%";
}
