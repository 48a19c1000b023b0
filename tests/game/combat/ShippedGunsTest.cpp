// The shipped world's guns: the survivor carries them with rounds, swapping takes them
// up in turn, and each one brings down a zombie from a distance, spending its own rounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "game/combat/Weapon.h"
#include "game/combat/WeaponManager.h"
#include "game/core/GameManager.h"
#include "game/enemies/DefaultZombie.h"
#include "game/enemies/Zombie.h"
#include "game/items/Inventory.h"
#include "game/player/Player.h"
#include "support/Stepping.h"

namespace {

using namespace engine;
using Kind = Weapon::WeaponType;

// Plays the shipped world once for each gun, from taking it up to bringing a zombie down. The test
// presses swap, moves the player close to a zombie and then only steps frames, so aiming and
// firing are left to the game itself. Each case builds its own engine and loads the scene before
// it reads the GameManager and Inventory instances, so no rounds or damage carry over to the next
// gun.
struct Gun {
  const char* name;
  int swaps;  // presses of the swap button from the machete
  Kind kind;
};

class ShippedGuns : public ::testing::TestWithParam<Gun> {};

TEST_P(ShippedGuns, SwappingTakesItUpAndItShootsAZombieDown) {
  const Gun& gun = GetParam();
  Engine engine;
  engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
  LoadScene(engine, "scenes/world.json");
  Player& player = *GameManager::instance->player;
  WeaponManager& manager = *GameManager::instance->weaponManager;
  support::StepFrames(engine, 1);
  ASSERT_STREQ(player.weapon->name().c_str(), "Machete") << "the game starts with the blade";

  for (int i = 0; i < gun.swaps; ++i) manager.SelectNextWeapon();
  EXPECT_EQ(player.weapon->name(), gun.name);
  // Read before the fight, so that the drop afterwards is charged to this gun's own kind of
  // ammunition.
  const int rounds = Inventory::instance->ammo.at(gun.kind);
  ASSERT_GT(rounds, 0) << "carried from the start";

  DefaultZombie& hunter = *engine.scene().FindObjectsOfType<DefaultZombie>()[0];
  // The zombie may be destroyed once it falls, which empties the Ref. Gone and out of health
  // therefore both count as down.
  Ref<Zombie> zombie = hunter.zombie.Get();
  // Five units away along x, far enough that the gun has to do the work.
  player.transform().SetPosition(hunter.transform().position() + Vec3(5, 0.03f, 0));
  // Gives up after 30 s of game time, and the check below then fails.
  support::StepUntil(
      engine, [&] { return !zombie || zombie->health <= 0; }, 30);
  EXPECT_TRUE(!zombie || zombie->health <= 0);
  EXPECT_LT(Inventory::instance->ammo.at(gun.kind), rounds);
  EXPECT_FALSE(player.isDefeated);
}

INSTANTIATE_TEST_SUITE_P(Each, ShippedGuns,
                         ::testing::Values(Gun{"Rifle", 1, Kind::RIFLE},
                                           Gun{"Shotgun", 2, Kind::SHOTGUN},
                                           Gun{"Flamethrower", 3, Kind::FLAMETHROWER},
                                           Gun{"Rocket Launcher", 4, Kind::ROCKETLAUNCHER}),
                         [](const auto& test) {
                           // A test name may not contain spaces, so "Rocket Launcher" becomes
                           // RocketLauncher.
                           std::string n = test.param.name;
                           n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                           return n;
                         });

}  // namespace
