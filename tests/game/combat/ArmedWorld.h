/*
 * Loads a scene from the text below into a fresh engine and hands tests its main objects. SetUp
 * reads the hub and the inventory from their static instances and the other pointers from the hub
 * and the player. Tests then reach objects by scene path, place zombies, and let time pass with
 * Frame or Run. The helpers expect each lookup to succeed, so their paths and those in the text
 * have to be changed together.
 */
#pragma once
// A small armed world: the hub, the inventory with the HUD's weapon button and ammunition
// counter, a floor, and the player at the origin facing +z with the shipped items and
// animation graphs. The weapon table is the empty choice, a machete and a sledgehammer; a
// rifle stands outside the table. The specials are the empty choice and a grenade, whose button,
// count and reload shade are on the canvas. The armor sets are the empty choice, the leather
// jacket (piece "Player/graphics/Jacket") and the riot gear ("Player/graphics/Helmet"), with
// the armor slot and its take-off control on the canvas. The held blade hangs 0.5 m ahead of
// the player at 1 m. Zombies come from the shipped templates and stand still.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Toasts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/MeleeWeapon.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalEventManager.h"
#include "game/enemies/DefaultZombie.h"
#include "game/enemies/Zombie.h"
#include "game/items/Inventory.h"
#include "game/items/Item.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "support/Stepping.h"

namespace armedtest {

using namespace engine;

// Components refer to each other by full object path, so moving or renaming an object means
// changing every path that names it. The tables keep the empty choice at index 0, with the machete
// at 1 and the sledgehammer at 2. The held objects and armor pieces start inactive and are named
// as prefabs by the weapon and armor entries. An attack with either melee weapon reaches its held
// object through `onAttack`. The floor's top is at -0.5 + 0.5 = 0, and the player's capsule ends
// at 0.03 + 0.87 - 0.9 = 0, so the player starts just touching it.
inline const char* kArmedWorld = R"({
  "objects": [
    {"name": "Hub", "components": [{"type": "GameManager", "player": "Player",
                                    "weaponManager": "Player/Weapons",
                                    "armorManager": "Player/Armor",
                                    "specialWeaponReload": "Canvas/Special Group/Frame/Reload",
                                    "damageIndicator": {"template": "damage_number"}}]},
    {"name": "Inventory", "components": [
      {"type": "Inventory", "inventoryUI": "Inventory"},
      {"type": "InventoryUI", "weaponButton": "Canvas/Weapon Button",
       "weaponButtonDefault": "weapon_none",
       "specialButton": "Canvas/Special Group/Frame/Special Button",
       "specialsLeft": "Canvas/Special Group/Count",
       "armorSlot": "Canvas/Armor Frame/Armor Slot", "armorSlotEmpty": "armor_empty",
       "deselectArmor": "Canvas/Deselect Armor"}]},
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Player", "tag": "Player", "layer": 3, "position": [0, 0.03, 0],
     "components": [
       {"type": "Rigidbody", "constraints": "FreezeRotation"},
       {"type": "CapsuleCollider", "center": [0, 0.87, 0], "radius": 0.3, "height": 1.8},
       {"type": "Player", "maxHealth": 1000, "meleeDamage": 1, "rangeDamage": 1,
        "weapon": "Player/Weapons/Machete", "controller": "Player",
        "outOfAmmo": "Canvas/Out Of Ammo", "ammoLeftText": "Canvas/Ammo/Row/Count"},
       {"type": "PlayerController", "player": "Player", "graphics": "Player/graphics",
        "forwardObject": "Player/graphics/Forward", "backFix": "Player/graphics",
        "visionDistance": 10, "moveSpeed": 5}],
     "children": [
       {"name": "graphics", "layer": 3, "components": [
          {"type": "Animator", "controller": "anim/player.json"},
          {"type": "MultiAimConstraint", "weight": 0},
          {"type": "AnimationsRetranslator", "playerController": "Player"}],
        "children": [
          {"name": "Forward", "position": [0, 1.2, 3]},
          {"name": "Jacket", "active": false},
          {"name": "Helmet", "active": false},
          {"name": "Hand", "position": [0, 1, 0.5], "children": [
            {"name": "Blade", "active": false, "rotation": [10, 0, 0], "components": [
              {"type": "MeleeWeapon", "HitDelay": 1, "Mask": 64, "hitDistance": 2}]},
            {"name": "Hammer", "active": false, "components": [
              {"type": "MeleeWeapon", "HitDelay": 1.6, "Mask": 64, "hitDistance": 2}]},
            {"name": "Barrel", "active": false}]}]},
       {"name": "Armor",
        "components": [{"type": "ArmorManager",
                        "armorSets": ["Player/Armor/None", "Player/Armor/Jacket",
                                      "Player/Armor/Riot Gear"]}],
        "children": [
          {"name": "None", "components": [{"type": "Armor"}]},
          {"name": "Jacket", "components": [
            {"type": "Armor", "prefabs": ["Player/graphics/Jacket"], "image": "item_jacket",
             "item": "items/leather_jacket.json", "armor": 1}]},
          {"name": "Riot Gear", "components": [
            {"type": "Armor", "prefabs": ["Player/graphics/Helmet"], "image": "item_riot_gear",
             "item": "items/riot_gear.json", "armor": 3}]}]},
       {"name": "Weapons",
        "components": [{"type": "WeaponManager",
                        "weapons": ["Player/Weapons/Unarmed", "Player/Weapons/Machete",
                                    "Player/Weapons/Sledgehammer"],
                        "specials": ["Player/Weapons/No Special", "Player/Weapons/Grenade"]}],
        "children": [
          {"name": "Unarmed", "components": [
            {"type": "Weapon", "controller": "anim/player.json", "isMelee": true}]},
          {"name": "Machete", "components": [
            {"type": "Weapon", "prefab": "Player/graphics/Hand/Blade", "image": "weapon_machete",
             "idlePosition": [0, -0.2, 0.1], "idleRotation": [80, 0, 0],
             "item": "items/machete.json", "controller": "anim/player_machete.json",
             "isMelee": true, "damage": 1,
             "onAttack": [{"target": "Player/graphics/Hand/Blade", "method": "MeleeWeapon.Hit"}]}]},
          {"name": "Sledgehammer", "components": [
            {"type": "Weapon", "prefab": "Player/graphics/Hand/Hammer",
             "image": "weapon_sledgehammer", "item": "items/sledgehammer.json",
             "controller": "anim/player_sledgehammer.json", "isMelee": true, "damage": 3,
             "onAttack": [{"target": "Player/graphics/Hand/Hammer",
                           "method": "MeleeWeapon.Hit"}]}]},
          {"name": "No Special", "components": [{"type": "SpecialWeapon"}]},
          {"name": "Grenade", "components": [
            {"type": "SpecialWeapon", "image": "special_grenade", "item": "items/grenade.json"}]},
          {"name": "Rifle", "components": [
            {"type": "Weapon", "prefab": "Player/graphics/Hand/Barrel",
             "controller": "anim/player.json", "damage": 2, "weaponType": "RIFLE"}]}]}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [
       {"name": "Weapon Button", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
       {"name": "Ammo", "active": false, "components": [{"type": "RectTransform"}], "children": [
         {"name": "Row", "components": [{"type": "RectTransform"}], "children": [
           {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
       {"name": "Out Of Ammo", "scale": [0, 0, 0], "active": false,
        "components": [{"type": "RectTransform"}]},
       {"name": "Special Group", "components": [{"type": "RectTransform"}], "children": [
         {"name": "Frame", "components": [{"type": "RectTransform"}], "children": [
           {"name": "Special Button", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
           {"name": "Reload", "scale": [1, 0, 1], "components": [{"type": "RectTransform"}]}]},
         {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
       {"name": "Armor Frame", "components": [{"type": "RectTransform"}, {"type": "Image"}],
        "children": [
          {"name": "Armor Slot", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
       {"name": "Deselect Armor", "active": false, "components": [{"type": "RectTransform"}]}]}
  ]})";

// Each test gets a fixture of its own, and with it a new engine and scene, so changes to weapons,
// items or zombies in the scene do not carry over. Static state does, which is why TearDown has
// work to do. A derived fixture with its own SetUp has to call this one before it uses the
// pointers.
class ArmedWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the load because the scene names its files relative to this directory, such as
    // "items/machete.json".
    engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
    LoadSceneJson(engine, Json::parse(kArmedWorld), "armed.json");
    // The static instances can be read only from here on: the load is what creates the hub and the
    // inventory.
    hub = GameManager::instance;
    player = hub->player.Get();
    controller = player->controller.Get();
    // Comes from the hub's "weaponManager" path in the scene, so it is the manager the game code
    // itself reaches through the hub.
    manager = hub->weaponManager.Get();
    inventory = Inventory::instance;
  }
  // The event is static and outlives the engine. A listener left on it would still be called in
  // the next test, with objects that are gone.
  void TearDown() override { GlobalEventManager::OnEnemyKilled.RemoveAllListeners(); }

  template <class T = Item>
  T& Asset(const std::string& path) {
    // Dereferenced at once, so the path has to name an asset that loads as T, which is Item unless
    // the caller says otherwise.
    return *engine.System<AssetDatabase>().Load<T>(path);
  }
  // Takes the whole path from the root, with slashes between the names, and the object has to
  // exist.
  GameObject& Find(const std::string& path) { return *engine.scene().Find(path); }
  // Goes by object name and not by table index, so that the rifle can be reached too, although the
  // weapon table does not list it.
  Weapon& WeaponAt(const std::string& name) {
    return *Find("Player/Weapons/" + name).GetComponent<Weapon>();
  }
  // The component whose Hit the machete's `onAttack` calls. The sledgehammer has a separate one on
  // "Hammer", with a longer HitDelay of 1.6 against 1.
  MeleeWeapon& Blade() { return *Find("Player/graphics/Hand/Blade").GetComponent<MeleeWeapon>(); }
  Image& WeaponButton() { return *Find("Canvas/Weapon Button").GetComponent<Image>(); }
  Text& AmmoText() { return *Find("Canvas/Ammo/Row/Count").GetComponent<Text>(); }
  Text& SpecialsLeft() { return *Find("Canvas/Special Group/Count").GetComponent<Text>(); }
  // Reads the flag of the whole group, which holds the button, its reload shade and the count, and
  // not that of the button alone.
  bool SpecialButtonShown() { return Find("Canvas/Special Group").activeSelf(); }
  // Passes on the toast system's own pointer, not a copy of the text.
  const std::string* Toast() { return engine.System<Toasts>().current(); }

  // A zombie of the template's kind that stands still and does not strike.
  Zombie& Place(const Vec3& at, const std::string& kind = "zombie_common") {
    // The template is only the source of the copy. The zeroes below go to the new object, so
    // zombies placed later start from the template's own values again.
    GameObject& source = engine.System<AssetDatabase>().LoadTemplate(kind);
    GameObject& o = engine.scene().Instantiate(source, at, Identity());
    auto* behaviour = o.GetComponent<DefaultZombie>();
    // All three are set before the frame below, so the zombie has no frame in which it could walk
    // off or strike. That frame moves the whole world on, not just the zombie: placing two of them
    // costs two frames of world time, which a test that measures time has to allow for.
    behaviour->walkSpeed = 0;
    behaviour->runSpeed = 0;
    behaviour->attackRadius = 0;
    Frame();  // its first frame: it takes its health as its maximum
    return *o.GetComponent<Zombie>();
  }
  // The navigation agent places its zombie: it is moved on the mesh.
  static void Move(Zombie& z, const Vec3& to) {
    // The agent is moved first, or it would go on from its old place and take the zombie back
    // there. Setting the position afterwards puts the zombie at exactly `to`, and also serves one
    // without an agent.
    if (auto* agent = z.GetComponent<NavMeshAgent>()) agent->Warp(to);
    z.transform().SetPosition(to);
    // Brings the colliders to the new position at once. Without it, a hit test made before the
    // next physics step would still find the zombie at its old place.
    Physics::SyncTransforms();
  }

  // Fills the list to its 20 entries with copies of the leather jacket.
  void FillList() {
    // The loop ends because each added jacket takes an entry of its own. An item whose units
    // gather in one entry would leave the list short of full and the loop running.
    auto& jacket = Asset("items/leather_jacket.json");
    while (!inventory->IsFull()) inventory->Add(jacket, -1);
  }

  // The engine's own time, moved on by Frame and Run and not by the wall clock. Reading it before
  // and after a wait gives the simulated time that passed.
  double Now() { return engine.clock().time; }
  void Frame() { support::StepFrames(engine, 1); }
  void Run(double seconds) { support::StepSeconds(engine, seconds); }

  // Owns the scene and everything the pointers below refer to.
  Engine engine;
  // Like the pointers after it, null until SetUp has run; none of them owns its object.
  GameManager* hub = nullptr;
  Player* player = nullptr;
  PlayerController* controller = nullptr;
  WeaponManager* manager = nullptr;
  Inventory* inventory = nullptr;
};

}  // namespace armedtest
