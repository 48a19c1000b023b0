#include "game/items/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/combat/SpecialWeapon.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryText.h"
#include "game/items/InventoryUI.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemSpecial.h"
#include "game/items/ItemWeapon.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

LR_COMPONENT(SaveManager) {
  type.Field("itemDatabase", &SaveManager::itemDatabase);
}

namespace {

constexpr const char* kInventory = "inventorySave";
constexpr const char* kWeapon = "currentWeapon";
constexpr const char* kSpecial = "currentSpecial";
constexpr const char* kArmor = "currentArmor";
constexpr const char* kMoney = "money";
// Kept beside the belongings so that a restart does not take the player back to level 1.
constexpr const char* kLevel = "level";
constexpr const char* kXp = "xp";
constexpr const char* kLevelPoints = "levelPoints";

Player* ThePlayer() {
  return GameManager::instance ? GameManager::instance->player.Get() : nullptr;
}

// The id of an equipped item, 0 for the empty choice, which carries none.
template <class Kind>
int IdOf(const Item* item, int Kind::*id) {
  const auto* kind = dynamic_cast<const Kind*>(item);
  return kind ? kind->*id : 0;
}

}  // namespace

void SaveManager::Awake() {
  instance = this;
  if (itemDatabase) itemDatabase->InitializeDatabase();
  firstRun_ = !engine::Store().HasKey(kInventory);
}

void SaveManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// A phone may end a game in the background without a word.
void SaveManager::OnApplicationPause(bool paused) {
  if (paused) SaveInventory();
}

void SaveManager::OnApplicationQuit() {
  SaveInventory();
}

void SaveManager::SaveInventory() {
  // Before the load the books are still empty: saving them would wipe the player's.
  if (!loaded_) return;
  engine::KeyValueStore& store = engine::Store();
  if (Inventory::instance) store.SetString(kInventory, InventoryText::Write(*Inventory::instance));
  if (Player* player = ThePlayer()) {
    store.SetInt(kWeapon, player->weapon ? IdOf(player->weapon->item, &ItemWeapon::weaponId) : 0);
    store.SetInt(kSpecial,
                 player->special ? IdOf(player->special->item, &ItemSpecial::specialId) : 0);
    store.SetInt(kMoney, player->money);
    store.SetInt(kLevel, player->level);
    store.SetInt(kXp, player->xp);
    store.SetInt(kLevelPoints, player->upgrades ? player->upgrades->levelPoints : 0);
  }
  // Without the armor manager a stored set is kept as it is, for a game that has one.
  if (wornArmorId) store.SetInt(kArmor, wornArmorId());
  store.Save();
}

void SaveManager::LoadInventory() {
  loaded_ = true;
  if (itemDatabase) itemDatabase->InitializeDatabase();
  engine::KeyValueStore& store = engine::Store();
  Player* player = ThePlayer();
  if (player) RestoreProgress(*player);

  if (!firstRun_) {
    Inventory* inventory = Inventory::instance;
    if (inventory && itemDatabase)
      for (const std::string& skipped :
           InventoryText::Read(store.GetString(kInventory), *itemDatabase, *inventory))
        Warn(std::string(kInventory) + " " + skipped + "; skipped");
    RestoreEquipment();
    if (player) player->money = store.GetInt(kMoney, 0);
  }

  // The controller put the weapon away at its creation: this draws it.
  if (player && player->controller) player->controller->ActivateWeapon();
  if (Inventory::instance && Inventory::instance->inventoryUI)
    Inventory::instance->inventoryUI->UpdateHealButton();
}

// Saves from before these keys keep the scene's level 1.
void SaveManager::RestoreProgress(Player& player) const {
  engine::KeyValueStore& store = engine::Store();
  auto read = [&](const char* key, int& value, int lowest) {
    if (!store.HasKey(key)) return;
    const int stored = store.GetInt(key, value);
    if (stored >= lowest)
      value = stored;
    else
      Warn(std::string(key) + " " + std::to_string(stored) + " is below " + std::to_string(lowest) +
           "; kept " + std::to_string(value));
  };
  read(kLevel, player.level, 1);
  read(kXp, player.xp, 0);
  if (!player.upgrades) return;
  read(kLevelPoints, player.upgrades->levelPoints, 0);
  // Points left to spend show the level-up button, as the level-up that gave them did.
  GameManager* hub = GameManager::instance;
  if (player.upgrades->levelPoints > 0 && hub && hub->levelUpButton) {
    hub->levelUpButton->gameObject().SetActive(true);
    hub->levelUpButton->transform().SetLocalScale(engine::Vec3(0.75f));
  }
}

// The equipped items are in no book while held: they come back from their ids alone.
void SaveManager::RestoreEquipment() const {
  GameManager* hub = GameManager::instance;
  if (WeaponManager* manager = hub ? hub->weaponManager.Get() : nullptr) {
    manager->RestoreWeapon(StoredId(
        kWeapon, [&](int id) { return manager->IsWeaponId(id); }, "weapon", "holding nothing"));
    manager->SelectSpecial(StoredId(
        kSpecial, [&](int id) { return manager->IsSpecialId(id); }, "specials", "holding none"));
  }
  if (restoreArmor) {
    const int armorId = engine::Store().GetInt(kArmor, 0);
    if (!restoreArmor(armorId)) {
      Warn(std::string(kArmor) + " " + std::to_string(armorId) +
           " is no place in the armor table; wearing none");
      restoreArmor(0);
    }
  }
}

// The id stored under `key`; one its table has no place for is the empty choice, 0.
int SaveManager::StoredId(const char* key, const std::function<bool(int)>& inTable,
                          const char* table, const char* instead) const {
  const int id = engine::Store().GetInt(key, 0);
  if (inTable(id)) return id;
  Warn(std::string(key) + " " + std::to_string(id) + " is no place in the " + table + " table; " +
       instead);
  return 0;
}

void SaveManager::Warn(const std::string& what) const {
  const std::string& path = engine::Store().path();
  engine::Log::Warning((path.empty() ? std::string("the store") : path) + ": " + what);
}
