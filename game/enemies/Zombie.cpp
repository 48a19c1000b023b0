/*
 * Keeps a zombie's health and carries it from the first hit to its removal. Each hit goes through
 * GetDamage, which lowers the health, resizes the bar and fires the hit event; the hit that brings
 * health to zero starts the Defeat routine. That routine shuts the body down at once, drops loot a
 * frame later, then pays the experience and destroys the object after a delay. Health at or below
 * zero is the shared sign of a fallen zombie, which DefaultZombie::Update also checks before it
 * moves or strikes.
 */
#include "game/enemies/Zombie.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/combat/DamageIndicator.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalEventManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

using engine::Vec3;

LR_COMPONENT(Zombie) {
  type.Field("type", &Zombie::type);
  // A component's "type" key names the component in authored data, so the kind is authored
  // under this name.
  type.Field("enemyType", &Zombie::type);
  type.Field("health", &Zombie::health);
  type.Field("col", &Zombie::col);
  type.Field("damage", &Zombie::damage);
  type.Field("healthBar", &Zombie::healthBar);
  type.Field("maxHeath", &Zombie::maxHeath);
  type.Field("healthBarMaxSize", &Zombie::healthBarMaxSize);
  type.Field("anim", &Zombie::anim);
  type.Field("rb", &Zombie::rb);
  type.Field("hitEvent", &Zombie::hitEvent);
  type.Field("defeatEvent", &Zombie::defeatEvent);
  type.Field("hitEffect", &Zombie::hitEffect);
  type.Field("hitPosition", &Zombie::hitPosition);
  type.Field("lootPrefabs", &Zombie::lootPrefabs);
  type.Field("lootPossibility", &Zombie::lootPossibility);
  type.Field("lootCount", &Zombie::lootCount);
  type.Field("lootLaunch", &Zombie::lootLaunch);
  type.Field("xpForKill", &Zombie::xpForKill);
  type.Field("voice", &Zombie::voice);
  type.Field("defeatSound", &Zombie::defeatSound);
  type.Method("GetDamage", &Zombie::GetDamage);
}

void Zombie::Start() {
  anim = GetComponent<engine::Animator>();
  rb = GetComponent<engine::Rigidbody>();
  if (healthBar) healthBar->gameObject().SetActive(false);
  // The health held at this moment becomes the full value that GetDamage measures the bar against,
  // so it has to be set before Start runs.
  maxHeath = health;
  if (healthBar) healthBarMaxSize = healthBar->localScale().x;
  if (lootPrefabs.size() != lootPossibility.size())
    engine::Log::Warning("Zombie '" + name() + "': " + std::to_string(lootPrefabs.size()) +
                         " lootPrefabs but " + std::to_string(lootPossibility.size()) +
                         " lootPossibility entries; only the pairs are drawn");
}

// Looks only at the collider's direct parent, so the collider has to sit exactly one level below
// the object that carries the Zombie. Null when there is no parent or the parent is no zombie.
Zombie* Zombie::Of(const engine::Collider& collider) {
  engine::GameObject* parent = collider.gameObject().parentObject();
  return parent ? parent->GetComponent<Zombie>() : nullptr;
}

std::vector<Zombie*> Zombie::InBlast(const Vec3& center, float radius) {
  constexpr int kEnemyLayerMask = 1 << 6;
  std::vector<Zombie*> caught;
  // Holds one entry per collider that leads to a zombie, in the order the overlap query returns
  // them.
  for (engine::Collider* collider : engine::Physics::OverlapSphere(center, radius, kEnemyLayerMask))
    if (Zombie* zombie = Of(*collider)) caught.push_back(zombie);
  return caught;
}

void Zombie::GetDamage(float dmg) {
  // Lets Defeat start only once: hits on a falling zombie end here, so they add no second loot or
  // experience.
  if (health <= 0) return;

  GameManager* hub = GameManager::instance;
  if (hub && hub->damageIndicator) {
    engine::GameObject& number =
        engine::Instantiate(*hub->damageIndicator, transform().position() + engine::vec3::up * 1.1f,
                            engine::Identity());
    // The indicator gets the whole hit, even beyond the health left: a hit of 30 on 10 health
    // passes 30.
    if (auto* indicator = number.GetComponent<DamageIndicator>()) indicator->SetDamageText(dmg);
  }

  health -= dmg;
  if (healthBar) {
    engine::Vec3 bar = healthBar->localScale();
    // With a full width of 0.5 and 40 of 100 health left, the bar becomes 40 * 0.5 / 100 = 0.2
    // wide.
    bar.x = health * healthBarMaxSize / maxHeath;
    healthBar->SetLocalScale(bar);
  }
  // Fired after the subtraction, so listeners see the new health, and for the fatal hit too.
  hitEvent.Invoke();
  // The defeat belongs to this object: destroyed first, it pays nothing.
  if (health <= 0) engine::Routines::Start(Defeat(), &gameObject());
}

// One roll is shared by all entries, then one of those that pass is picked evenly. With
// possibilities 0.2 and 0.6, a roll of 0.5 leaves the second, 0.1 leaves both at even odds, and
// 0.7 yields null.
engine::GameObject* Zombie::GetLoot() {
  const float r = engine::Random::value();
  std::vector<engine::GameObject*> candidates;
  const size_t pairs = std::min(lootPrefabs.size(), lootPossibility.size());
  for (size_t i = 0; i < pairs; ++i)
    if (lootPossibility[i] >= r) candidates.push_back(lootPrefabs[i].Get());
  if (candidates.empty()) return nullptr;
  return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

engine::Routine Zombie::Defeat() {
  if (healthBar) healthBar->gameObject().SetActive(false);
  if (col) col->SetEnabled(false);
  // With the collider off nothing would hold the body up, so gravity and the remaining speed go as
  // well.
  if (rb) {
    rb->useGravity = false;
    rb->SetVelocity(Vec3(0.0f));
  }
  defeatEvent.Invoke();
  if (voice) voice->Stop();
  if (defeatSound) defeatSound->Play();
  GlobalEventManager::SendEnemyKilled(type);
  ReleaseAsTarget();
  if (anim) {
    anim->applyRootMotion = true;
    anim->SetTrigger("defeat");
  }
  co_await engine::NextFrame();

  // lootCount is an upper limit: each pass rolls anew and the first empty roll ends the loop.
  for (int i = 0; i < lootCount; ++i) {
    engine::GameObject* loot = GetLoot();
    if (!loot) break;
    const float x = engine::Random::Range(-0.15f, 0.15f);
    const float z = engine::Random::Range(-0.15f, 0.15f);
    const Vec3 offset(x, 0.4f, z);
    engine::GameObject& drop =
        engine::Instantiate(*loot, transform().position() + offset, engine::Identity());
    if (auto* body = drop.GetComponent<engine::Rigidbody>()) {
      const float a = static_cast<float>(engine::Random::Range(-30, 30));
      const float b = static_cast<float>(engine::Random::Range(-30, 30));
      // The sideways parts stay within 30 against 180 upwards, so the push leans at most about 13
      // degrees from vertical; lootLaunch scales its strength.
      body->AddForce(Vec3(a, 180, b) * lootLaunch);
      const float c = static_cast<float>(engine::Random::Range(0, 180));
      const float d = static_cast<float>(engine::Random::Range(0, 180));
      const float e = static_cast<float>(engine::Random::Range(0, 180));
      body->SetAngularVelocity(Vec3(c, d, e) * 0.25f);
    }
  }
  co_await engine::WaitSeconds(3.6);

  if (GameManager::instance && GameManager::instance->player)
    GameManager::instance->player->AddXP(xpForKill, false);
  // Comes last because the routine runs on this very object.
  engine::Destroy(gameObject());
}

// The player's next target search must not wait for a zombie that is already down, nor keep
// aiming at it. Target detection stores the hit collider it found, which sits on a child: that
// counts as this zombie.
void Zombie::ReleaseAsTarget() {
  GameManager* hub = GameManager::instance;
  if (!hub || !hub->player || !hub->player->controller) return;
  PlayerController& controller = *hub->player->controller;
  engine::Transform* target = controller.target.Get();
  // When the player aims at something else, both that target and the search timer stay as they
  // are.
  if (!target || !target->IsChildOf(transform())) return;
  controller.target = nullptr;
  controller.toTargetChange = 0;
}
