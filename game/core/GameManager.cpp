#include "game/core/GameManager.h"

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Vibration.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalScreen.h"
#include "game/combat/ArmorManager.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GlobalEventManager.h"
#include "game/core/Pause.h"
#include "game/economy/ShopUI.h"
#include "game/items/SaveManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/quests/OffscreenMarker.h"
#include "game/quests/StoryQuestManager.h"
#include "game/ui/upgrades/UpgradeTreeUI.h"

LR_COMPONENT(GameManager) {
  type.Field("player", &GameManager::player);
  type.Field("damageIndicator", &GameManager::damageIndicator);
  type.Field("pickUpButton", &GameManager::pickUpButton);
  type.Field("climbButton", &GameManager::climbButton);
  type.Field("levelUpButton", &GameManager::levelUpButton);
  type.Field("weaponManager", &GameManager::weaponManager);
  type.Field("shopUI", &GameManager::shopUI);
  type.Field("armorManager", &GameManager::armorManager);
  type.Field("upgradeUI", &GameManager::upgradeUI);
  type.Field("uiOpened", &GameManager::uiOpened);
  type.Field("opaqueShader", &GameManager::opaqueShader);
  type.Field("transparentShader", &GameManager::transparentShader);
  type.Field("rarityColors", &GameManager::rarityColors);
  type.Field("transition", &GameManager::transition);
  type.Field("specialWeaponReload", &GameManager::specialWeaponReload);
  type.Field("levelUpEffect", &GameManager::levelUpEffect);
  type.Field("isNight", &GameManager::isNight);
  type.Field("story", &GameManager::story);
  type.Field("marker", &GameManager::marker);
  type.Method("FadeSingle", &GameManager::FadeSingle);
}

namespace {

// The fades hold the overlay by a weak reference, so a fade still running when the hub is
// gone ends quietly.
engine::Routine FadeOverlayIn(engine::Ref<engine::GameObject> overlay, float delay,
                              float duration) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  if (!overlay) co_return;
  overlay->SetActive(true);
  if (auto* image = overlay->GetComponent<engine::Image>()) engine::TweenAlpha(*image, 1, duration);
}

engine::Routine FadeOverlayOut(engine::Ref<engine::GameObject> overlay, float delay,
                               float duration) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  if (!overlay) co_return;
  if (auto* image = overlay->GetComponent<engine::Image>()) engine::TweenAlpha(*image, 0, duration);
  co_await engine::WaitSeconds(duration + 0.1);
  if (overlay) overlay->SetActive(false);
}

}  // namespace

void GameManager::Awake() {
  instance = this;
  // A screen over the game pauses it and marks a screen open (which hides the markers).
  engine::ModalScreen::pauseSwitch = [](bool paused) {
    paused ? Pause::On() : Pause::Off();
    if (instance) instance->uiOpened = paused;
  };
  engine::Time::SetTargetFrameRate(60);
  engine::Vibration::Main().Setup();
  InitializeAdvertising();
}

void GameManager::Start() {
  LoadSavedGame();
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
  // The listeners belong to this scene's goals: a scene loaded after it must not call them.
  if (gameObject().scene().unloading()) {
    GlobalEventManager::OnEnemyKilled.RemoveAllListeners();
    GlobalEventManager::OnItemPickedUp.RemoveAllListeners();
    GlobalEventManager::OnItemBuy.RemoveAllListeners();
  }
}

void GameManager::FadeSingle() {
  engine::Routines::Start(FadeIn(0, 0.45f));
  engine::Routines::Start(FadeOut(0.6f, 0.45f));
}

engine::Routine GameManager::FadeIn(float delay, float duration) {
  return FadeOverlayIn(transition, delay, duration);
}

engine::Routine GameManager::FadeOut(float delay, float duration) {
  return FadeOverlayOut(transition, delay, duration);
}

void GameManager::InitializeAdvertising() {
  // The key is configuration, never written to the log.
  engine::Advertising::Main().Initialize(
      engine::Advertising::ConfiguredKey(engine::Engine::Current().saveDirectory));
}

// The item data the save names is checked against the equipment tables first: a fault stops the
// game here. Loading ends by drawing the weapon; a scene without a save manager draws it
// all the same.
void GameManager::LoadSavedGame() {
  SaveManager* save = SaveManager::instance;
  if (save && save->itemDatabase && weaponManager) weaponManager->CheckItems(*save->itemDatabase);
  if (save && save->itemDatabase && armorManager) armorManager->CheckItems(*save->itemDatabase);
  if (save)
    save->LoadInventory();
  else if (player && player->controller)
    player->controller->ActivateWeapon();
}
