#pragma once
// The player's settings, kept in the key-value store under "settings.<name>" (whole
// hundredths) so that they survive a restart. Each change takes effect at once through
// Apply, the one place the settings reach the game and the engine, and is then told through
// onChanged. Settings::instance is set at creation.
//
//   Settings::instance->Set("lookSensitivity", 1.5f);  // a slider's value
//   Settings::instance->Set("invertLook", 1);           // switches read 0 or 1

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/EventList.h"

class FixedTouchField;
class HandedLayout;
class PlayerController;

class Settings : public engine::Component {
 public:
  static inline Settings* instance = nullptr;

  float masterVolume = 1;     // 0..1
  float effectsVolume = 1;    // 0..1
  float musicVolume = 1;      // 0..1
  float lookSensitivity = 1;  // times the authored turn, 0.25..3
  bool invertLook = false;
  bool vibration = true;
  bool shadows = true;
  float resolutionScale = 1;  // the share of the screen's resolution the world is drawn at
  bool leftHanded = false;    // the joystick on the right and the buttons on the left

  // What the settings reach, authored in the scene.
  engine::Ref<FixedTouchField> touchField;
  engine::Ref<PlayerController> controller;
  engine::Ref<HandedLayout> hud;

  engine::EventList<> onChanged;

  // By name (the field's); switches read 1 when on. An unknown name reads 0.
  float Get(std::string_view name) const;
  // Clamped to the setting's range, stored, applied. An unknown name is logged and ignored.
  void Set(std::string_view name, float value);
  // Every setting back to its default, stored and applied.
  void ResetToDefaults();
  // Hands every setting to what it controls, then raises onChanged.
  void Apply();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Load();
  void ApplyVolumes();
};
