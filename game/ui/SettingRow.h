#pragma once
// One line of the settings screen: a slider or a switch for the setting it names, and a label
// showing a slider's value as a percentage. It shows the stored value whenever it is shown and
// hands each change to Settings.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
class Text;
class Toggle;
}  // namespace engine

class SettingRow : public engine::Component {
 public:
  std::string setting;  // a name Settings knows ("masterVolume")
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Text> valueText;

  // Shows the setting's current value without changing it.
  void Refresh();

  void Awake() override;
  void OnEnable() override;

 private:
  void Change(float value);
};
