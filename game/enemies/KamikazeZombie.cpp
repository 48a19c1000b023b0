/*
 * Bursts once, either on reaching the player through Strike or on being killed through OnDefeat,
 * and hurts zombies and player alike within the radius. The burst can fell this zombie too, which
 * leads back here through its defeat.
 */
#include "game/enemies/KamikazeZombie.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/CameraShake.h"
#include "game/core/GameManager.h"
#include "game/enemies/Zombie.h"
#include "game/player/Player.h"

LR_COMPONENT(KamikazeZombie) {
  type.Base<DefaultZombie>();
  type.Field("explosionRadius", &KamikazeZombie::explosionRadius);
  type.Field("explosionPrefab", &KamikazeZombie::explosionPrefab);
  type.Field("exploded", &KamikazeZombie::exploded);
  type.Method("Explode", &KamikazeZombie::Explode);
}

void KamikazeZombie::Explode() {
  if (exploded) return;
  // Set before any damage is dealt, because this zombie's own defeat can call Explode again from
  // within the loop below.
  exploded = true;

  const engine::Vec3 at = transform().position();
  if (explosionPrefab) engine::Instantiate(*explosionPrefab, at, engine::Identity());
  // Each zombie caught loses its own damage value; this one is among them.
  for (Zombie* caught : Zombie::InBlast(at, explosionRadius)) caught->GetDamage(caught->damage);

  GameManager* hub = GameManager::instance;
  if (hub && hub->player && zombie &&
      engine::Distance(hub->player->transform().position(), at) <= explosionRadius)
    hub->player->Damage(zombie->damage);  // no armor softens a blast
  engine::CameraShake::Main().ShakeOnce(2.5f, 2.5f, 0.1f, 1);
}

void KamikazeZombie::OnDefeat() {
  // Does nothing if the burst caused the defeat, leaving only the agent to remove.
  Explode();
  DefaultZombie::OnDefeat();
}
