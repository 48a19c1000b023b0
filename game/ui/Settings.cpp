/*
 * Keeps the settings in one table and moves their values between the fields, the key-value store
 * and the systems they steer. Awake loads and Start applies; after that Set and ResetToDefaults
 * change field and store together and then call Apply. A new setting needs a field and a table
 * line, plus a line in Apply if something must be told of it.
 */
#include "game/ui/Settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Vibration.h"
#include "engine/render/QualitySettings.h"
#include "game/player/FixedTouchField.h"
#include "game/player/PlayerController.h"
#include "game/ui/HandedLayout.h"

LR_COMPONENT(Settings) {
  type.Field("touchField", &Settings::touchField);
  type.Field("controller", &Settings::controller);
  type.Field("hud", &Settings::hud);
  type.Field("onChanged", &Settings::onChanged);
  type.Method("ResetToDefaults", &Settings::ResetToDefaults);
}

namespace {

// One setting: its field (a number or a switch), its default and its range.
struct Entry {
  const char* name;
  // Each table line sets one of number and flag and leaves the other null; flag is tested to tell
  // which.
  float Settings::*number = nullptr;
  bool Settings::*flag = nullptr;
  float defaultValue = 0;
  float low = 0, high = 1;
};

// Columns: name, number field, switch field, default, range (0 to 1 if left out). The name is part
// of the store key, so renaming a setting drops the player's saved value.
const Entry kEntries[] = {
    {"masterVolume", &Settings::masterVolume, nullptr, 1},
    {"effectsVolume", &Settings::effectsVolume, nullptr, 1},
    {"musicVolume", &Settings::musicVolume, nullptr, 1},
    {"lookSensitivity", &Settings::lookSensitivity, nullptr, 1, 0.25f, 3},
    {"invertLook", nullptr, &Settings::invertLook, 0},
    {"vibration", nullptr, &Settings::vibration, 1},
    {"shadows", nullptr, &Settings::shadows, 1},
    {"resolutionScale", &Settings::resolutionScale, nullptr, 1, 0.5f, 1},
    {"leftHanded", nullptr, &Settings::leftHanded, 0},
};

const Entry* Find(std::string_view name) {
  for (const Entry& e : kEntries)
    if (name == e.name) return &e;
  return nullptr;
}

std::string StoreKey(const Entry& e) {
  return std::string("settings.") + e.name;
}

// Switches snap at one half: 0.5 is on, 0.49 is off. For numbers, a lookSensitivity of 5 becomes
// 3, while NaN or infinity becomes the default, since clamping cannot repair NaN.
float Fit(const Entry& e, float value) {
  if (e.flag) return value >= 0.5f ? 1.0f : 0.0f;
  return std::isfinite(value) ? std::clamp(value, e.low, e.high) : e.defaultValue;
}

void Write(Settings& s, const Entry& e, float value) {
  if (e.flag)
    s.*e.flag = value >= 0.5f;
  else
    s.*e.number = value;
}

}  // namespace

void Settings::Awake() {
  instance = this;
  Load();
}

void Settings::Start() {
  Apply();
}

void Settings::OnDestroy() {
  // Another instance may have taken over by now; its pointer must stay.
  if (instance == this) instance = nullptr;
}

// A stored value out of range (an older game's, or an edited store) is brought into it.
void Settings::Load() {
  engine::KeyValueStore& store = engine::Store();
  for (const Entry& e : kEntries) {
    const int hundredths = store.GetInt(StoreKey(e), int(std::lround(e.defaultValue * 100)));
    Write(*this, e, Fit(e, float(hundredths) / 100));
  }
}

float Settings::Get(std::string_view name) const {
  const Entry* e = Find(name);
  if (!e) return 0;
  return e->flag ? float(this->*e->flag) : this->*e->number;
}

void Settings::Set(std::string_view name, float value) {
  const Entry* e = Find(name);
  if (!e) {
    engine::Log::Warning("Settings: there is no setting named '" + std::string(name) + "'");
    return;
  }
  value = Fit(*e, value);
  Write(*this, *e, value);
  // Rounded to hundredths: 1.234 is stored as 123 and comes back as 1.23 after a restart, though
  // the field keeps 1.234 until then.
  engine::Store().SetInt(StoreKey(*e), int(std::lround(value * 100)));
  Apply();
}

void Settings::ResetToDefaults() {
  for (const Entry& e : kEntries) {
    Write(*this, e, e.defaultValue);
    // With the key gone, the next Load falls back to the table's default.
    engine::Store().DeleteKey(StoreKey(e));
  }
  Apply();
}

void Settings::Apply() {
  ApplyVolumes();
  if (touchField) {
    touchField->sensitivity = lookSensitivity;
    touchField->inverted = invertLook;
  }
  if (controller) controller->leftHanded = leftHanded;
  // Runs on every change of any setting; HandedLayout ignores an unchanged hand, so the layout
  // does not flip.
  if (hud) hud->SetLeftHanded(leftHanded);
  engine::Vibration::Main().enabled = vibration;
  engine::QualitySettings& quality = engine::QualitySettings::Main();
  quality.shadows = shadows;
  quality.resolutionScale = resolutionScale;
  // Raised last, so listeners find everything applied. A listener that calls Set would enter Apply
  // again.
  onChanged.Invoke();
}

void Settings::ApplyVolumes() {
  engine::AudioMixer& mixer = engine::Engine::Current().System<engine::AudioMixer>();
  mixer.SetVolume(engine::AudioGroup::Master, masterVolume);
  mixer.SetVolume(engine::AudioGroup::Effects, effectsVolume);
  mixer.SetVolume(engine::AudioGroup::Music, musicVolume);
}
