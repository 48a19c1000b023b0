#pragma once
// On the held model of a ranged weapon: a shot is decided at once by a ray from the muzzle,
// then a trail flies to the end point at BulletSpeed and deals the player's damage when it
// arrives, in an explosion when the weapon has a radius, and may ricochet onto a zombie near
// where it struck. Each shot or volley spends a round unless the player's saving chance spares it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
}

class RangeWeapon : public engine::Component {
 public:
  float damage = 0;  // the player's damage is dealt instead
  engine::Ref<engine::Transform> BulletSpawnPoint;
  engine::Ref<engine::GameObject> ImpactParticleSystem;  // template
  engine::Ref<engine::GameObject> BulletTrail;           // template with a TrailRenderer
  float ShootDelay = 0.5f;
  int Mask = 0;
  float BulletSpeed = 100;
  float BulletSpread = 0.1f;
  bool MakeImpact = false;
  float BulletDistance = -1;   // -1: no range limit
  float explosionRadius = -1;  // -1: does not explode
  float LastShootTime = 0;
  // Called when a shot or volley leaves the muzzle (not on refused attempts): flash, sound.
  engine::EventList<> onShoot;

  void OnEnable() override;
  void Update() override;

  void Shoot();
  void ShootMultiple(int count);
  engine::Vec3 GetDirection(bool randomized) const;

  // One trail in flight and what it does where it ends.
  struct Flight {
    engine::Ref<engine::GameObject> trail;
    engine::Vec3 hitPoint{0.0f};
    engine::Vec3 hitNormal{0.0f};
    bool MadeImpact = false;
    engine::Ref<engine::Collider> hitCollider;
    int vibratePower = 0;
  };
  engine::Routine SpawnTrail(Flight flight);

 private:
  enum class Pellet { Fired, Refused };
  // One ray and its trail; a ray into the ground or the player fires nothing.
  Pellet Fire(const engine::Vec3& direction, int vibratePower);
  bool Aimable(float leastScale) const;
  void SpendAmmo() const;
  void Impact(const Flight& flight);
  void Ricochet(const engine::Vec3& from);
};
