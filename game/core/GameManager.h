#pragma once
// The scene-wide hub: every component finds the player, the shared screens and templates and
// the scene-wide flags through GameManager::instance. It runs the game's start-up (frame rate,
// vibration, advertising) and owns the full-screen fade that hides the player's respawn.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"

class ArmorManager;
class OffscreenMarker;
class Player;
class ShopUI;
class StoryQuestManager;
class UpgradeTreeUI;
class WeaponManager;

class GameManager : public engine::Component {
 public:
  static inline GameManager* instance = nullptr;

  engine::Ref<Player> player;
  engine::Ref<engine::GameObject> damageIndicator;  // template
  engine::Ref<engine::Button> pickUpButton;
  engine::Ref<engine::Button> climbButton;
  engine::Ref<engine::Button> levelUpButton;
  engine::Ref<WeaponManager> weaponManager;
  engine::Ref<ShopUI> shopUI;  // the one shop screen every counter shows
  engine::Ref<ArmorManager> armorManager;
  engine::Ref<UpgradeTreeUI> upgradeUI;
  bool uiOpened = false;
  // What fading scenery switches between, unless it names its own.
  engine::Shader* opaqueShader = nullptr;
  engine::Shader* transparentShader = nullptr;
  std::vector<engine::Color> rarityColors;
  engine::Ref<engine::GameObject> transition;  // full-screen overlay with an Image
  engine::Ref<engine::GameObject> specialWeaponReload;
  engine::Ref<engine::GameObject> levelUpEffect;  // template
  bool isNight = false;
  engine::Ref<StoryQuestManager> story;
  engine::Ref<OffscreenMarker> marker;  // on the base

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // One fade to black and back: opaque from 0.45 s to 0.6 s, gone at 1.15 s.
  void FadeSingle();
  // Routines for the caller to start.
  engine::Routine FadeIn(float delay, float duration);
  engine::Routine FadeOut(float delay, float duration);

 private:
  void InitializeAdvertising();
  void LoadSavedGame();
};
