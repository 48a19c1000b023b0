#pragma once
// What every zombie carries, whatever its behaviour: its kind, health and health bar, the
// damage of its blow, the hit and defeat event lists its behaviour listens to, its loot table
// and the experience it is worth. Weapons call GetDamage; at zero health it runs its defeat.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"
#include "game/core/GlobalEnemyManager.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace engine

class Zombie : public engine::Component {
 public:
  // Read by its behaviour every frame: first, next to what every component has.
  float health = 0;                          // the authored value is the starting health
  engine::Ref<engine::Transform> healthBar;  // its x scale shows health
  GlobalEnemyManager::EnemyType type = GlobalEnemyManager::EnemyType::ZOMBIE_COMMON;
  engine::Ref<engine::Collider> col;
  int damage = 0;
  float maxHeath = 0;
  float healthBarMaxSize = 0;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Rigidbody> rb;
  engine::EventList<> hitEvent;
  engine::EventList<> defeatEvent;
  engine::Ref<engine::GameObject> hitEffect;  // template
  engine::Ref<engine::Transform> hitPosition;
  std::vector<engine::Ref<engine::GameObject>> lootPrefabs;  // templates
  std::vector<float> lootPossibility;                        // one threshold per prefab
  int lootCount = 1;
  float lootLaunch = 1;
  int xpForKill = 1;
  engine::Ref<engine::AudioSource> voice;  // its groans, silenced at its defeat
  engine::Ref<engine::AudioSource> defeatSound;

  void Start() override;

  void GetDamage(float dmg);
  // The zombie a hit collider belongs to: hit colliders are children of the zombie's root.
  static Zombie* Of(const engine::Collider& collider);
  // The zombie of every hit collider within `radius` of `center`, once per collider: a zombie
  // with two colliders in the sphere comes twice.
  static std::vector<Zombie*> InBlast(const engine::Vec3& center, float radius);
  float GetHealth() const { return health; }
  // One of the drops whose threshold reaches a random draw, or nullptr.
  engine::GameObject* GetLoot();

 private:
  engine::Routine Defeat();
  void ReleaseAsTarget();
};
