#pragma once
// The settings screen of the pause menu: its rows show the stored settings when it opens, and
// the store is saved when it closes.

#include "engine/core/Component.h"

class SettingsUI : public engine::Component {
 public:
  void ActivateUI();
  void DiactivateUI();
  // Every setting back to its default, shown at once.
  void ResetToDefaults();
  void Refresh();
};
