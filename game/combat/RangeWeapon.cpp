/*
 * Decides each shot by a raycast at once and leaves the damage to a routine that runs until the
 * trail arrives. Shoot and ShootMultiple ask Aimable first, then call Fire once per pellet; Fire
 * stores what the ray met in a Flight and starts SpawnTrail with it. SpawnTrail moves the trail
 * and calls Impact at the end, which strikes zombies and may call Ricochet, and that starts
 * another SpawnTrail. LastShootTime ties firing together: Fire sets it to the current time, while
 * OnEnable and Update push it into the future to hold fire.
 */
#include "game/combat/RangeWeapon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/CameraShake.h"
#include "engine/platform/Vibration.h"
#include "engine/render/TrailRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/combat/Weapon.h"
#include "game/core/GameManager.h"
#include "game/enemies/Zombie.h"
#include "game/items/Inventory.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

using engine::Vec3;

LR_COMPONENT(RangeWeapon) {
  type.Field("damage", &RangeWeapon::damage);
  type.Field("BulletSpawnPoint", &RangeWeapon::BulletSpawnPoint);
  type.Field("ImpactParticleSystem", &RangeWeapon::ImpactParticleSystem);
  type.Field("BulletTrail", &RangeWeapon::BulletTrail);
  type.Field("ShootDelay", &RangeWeapon::ShootDelay);
  type.Field("Mask", &RangeWeapon::Mask);
  type.Field("BulletSpeed", &RangeWeapon::BulletSpeed);
  type.Field("BulletSpread", &RangeWeapon::BulletSpread);
  type.Field("MakeImpact", &RangeWeapon::MakeImpact);
  type.Field("BulletDistance", &RangeWeapon::BulletDistance);
  type.Field("explosionRadius", &RangeWeapon::explosionRadius);
  type.Field("LastShootTime", &RangeWeapon::LastShootTime);
  type.Field("onShoot", &RangeWeapon::onShoot);
  type.Method("Shoot", &RangeWeapon::Shoot);
  type.Method("ShootMultiple", &RangeWeapon::ShootMultiple);
}

namespace {

// A mask with bit 6 alone set, so the ricochet search sees colliders of layer 6 and no others.
constexpr int kEnemyLayerMask = 1 << 6;
constexpr float kMissLength = 100;
constexpr float kRicochetReach = 3.5f;
constexpr int kShotBuzz = 18;
constexpr int kPelletBuzz = 10;

Player* ThePlayer() {
  return GameManager::instance ? GameManager::instance->player.Get() : nullptr;
}

PlayerController* TheController() {
  Player* player = ThePlayer();
  return player ? player->controller.Get() : nullptr;
}

// The player's damage is read when the trail arrives, so a change made while it flies already
// counts.
void Strike(Zombie& zombie) {
  if (Player* player = ThePlayer()) zombie.GetDamage(static_cast<float>(player->damage()));
}

}  // namespace

// Setting the time ahead adds to ShootDelay: with the default 0.5 a weapon just enabled can fire
// after 0.75 seconds.
void RangeWeapon::OnEnable() {
  LastShootTime = engine::Time::time() + 0.25f;
}

// Renewed every frame while the x scale is 0, so with the default ShootDelay the first shot comes
// more than 1.6 seconds after the last hidden frame.
void RangeWeapon::Update() {
  // Lowered out of sight: the model must be up again for a while before it fires.
  if (transform().localScale().x == 0) LastShootTime = engine::Time::time() + 1.1f;
}

// Aims from the muzzle at the controller's target, or along the model's forward axis when there is
// none. Spread shifts the direction only along the character's right axis, so pellets fan out
// sideways and not up or down. The sum is not normalised again: at the default 0.1 the shift is at
// most 0.1 against a length of 1, just under 6 degrees.
Vec3 RangeWeapon::GetDirection(bool randomized) const {
  const Vec3 muzzle = BulletSpawnPoint ? BulletSpawnPoint->position() : transform().position();
  PlayerController* controller = TheController();
  Vec3 direction = transform().forward();
  if (controller && controller->target) {
    const Vec3 towards = controller->target->position() - muzzle;
    // A target exactly at the muzzle has no direction, and normalising a zero vector would divide
    // by zero.
    direction = glm::length(towards) > 0 ? glm::normalize(towards) : Vec3(0.0f);
  }
  if (randomized && controller && controller->graphics)
    direction += controller->graphics->right() * engine::Random::Range(-BulletSpread, BulletSpread);
  return direction;
}

bool RangeWeapon::Aimable(float leastScale) const {
  // Brought into 0 to 360 so that one test covers both sides of level: a pitch of -10 becomes 350
  // and passes, 30 is refused. Up to 20 degrees either way is allowed.
  float pitch = std::fmod(transform().eulerAngles().x, 360.0f);
  if (pitch < 0) pitch += 360;
  if (pitch > 20 && pitch < 340) return false;
  if (transform().localScale().x < leastScale) return false;
  return engine::Time::time() > LastShootTime + ShootDelay;
}

// Refused is returned before a trail exists and before LastShootTime is set, so a refused attempt
// costs no delay and the next frame may try again.
RangeWeapon::Pellet RangeWeapon::Fire(const Vec3& direction, int vibratePower) {
  const Vec3 muzzle = BulletSpawnPoint ? BulletSpawnPoint->position() : transform().position();
  engine::RaycastHit hit;
  Flight flight;
  Vec3 from = muzzle;
  if (engine::Physics::Raycast(muzzle, direction, hit, INFINITY, Mask)) {
    const engine::GameObject& struck = hit.collider->gameObject();
    if (struck.CompareTag("Ground") || struck.CompareTag("Player")) return Pellet::Refused;
    // Ahead by a frame of the character's run, so the trail does not start behind a runner.
    PlayerController* controller = TheController();
    if (controller && controller->rb)
      from += controller->rb->velocity() * engine::Time::deltaTime();
    flight.hitPoint = hit.point;
    flight.hitNormal = hit.normal;
    flight.MadeImpact = true;
    flight.hitCollider = hit.collider;
    flight.vibratePower = vibratePower;
  } else {
    // The ray itself has no length limit, so a miss needs a made-up end point for the trail.
    // MadeImpact stays false, and the flight ends there without calling Impact.
    flight.hitPoint = muzzle + direction * kMissLength;
  }
  if (BulletTrail) {
    const Vec3 facing = flight.hitPoint - from;
    engine::GameObject& trail = engine::Instantiate(
        *BulletTrail, from,
        glm::length(facing) > 0 ? engine::LookRotation(facing) : engine::Identity());
    flight.trail = trail;
    // Damage is dealt only from this routine, so a shot without a BulletTrail template counts as
    // fired but strikes nothing.
    engine::Routines::Start(SpawnTrail(flight), &trail);
  }
  LastShootTime = engine::Time::time();
  return Pellet::Fired;
}

void RangeWeapon::SpendAmmo() const {
  Player* player = ThePlayer();
  if (!player || !player->weapon || player->weapon->isMelee || !Inventory::instance) return;
  // The chance is a fraction: at 0.25 about one shot in four costs no round, at 1 none does. The
  // count stops at 0.
  if (engine::Random::value() > player->ammoSaveChance) {
    int& rounds = Inventory::instance->ammo[player->weapon->weaponType];
    rounds = std::max(0, rounds - 1);
  }
}

void RangeWeapon::Shoot() {
  // The model's x scale must have reached 7 here, against 4.5 for ShootMultiple.
  if (!Aimable(7)) return;
  if (Fire(GetDirection(false), kShotBuzz) == Pellet::Refused) return;
  onShoot.Invoke();
  if (MakeImpact) engine::CameraShake::Main().ShakeOnce(1.25f, 1.25f, 0.1f, 1);
  SpendAmmo();
}

void RangeWeapon::ShootMultiple(int count) {
  // Asked once for the volley, not per pellet: the first Fire sets LastShootTime, which would make
  // Aimable refuse the second.
  if (!Aimable(4.5f)) return;
  int fired = 0;
  for (; fired < count; ++fired)
    if (Fire(GetDirection(count != 1), kPelletBuzz) == Pellet::Refused) break;
  if (fired > 0) onShoot.Invoke();  // pellets already out fly on
  // A volley cut short spends nothing and does not shake. With a count of 5 and the third pellet
  // refused, two fly and onShoot is called, but no round goes. A full volley spends one round,
  // whatever its count.
  if (fired < count) return;
  SpendAmmo();
  if (MakeImpact) engine::CameraShake::Main().ShakeOnce(1.25f, 1.25f, 0.1f, 1);
}

// The flight is taken by value because the routine outlives the caller's local one.
engine::Routine RangeWeapon::SpawnTrail(Flight flight) {
  engine::Ref<RangeWeapon> self(this);
  if (!flight.trail) co_return;
  engine::Transform& trail = flight.trail->transform();
  const Vec3 start = trail.position();
  const float full = engine::Distance(start, flight.hitPoint);
  float remaining = full;
  // Distance still to go drives the loop: 20 units at speed 100 take about 0.2 seconds. The
  // position is set before the step is subtracted, so the trail spends its first frame at the
  // start point.
  while (remaining > 0) {
    // Weapon or trail may be destroyed during the wait for the next frame, and both are used
    // below. The check after the loop is needed for the same reason, since the last wait comes
    // just before the loop ends.
    if (!self || !flight.trail) co_return;
    const float along = full > 0 ? std::clamp(1 - remaining / full, 0.0f, 1.0f) : 1.0f;
    trail.SetPosition(glm::mix(start, flight.hitPoint, along));
    remaining -= BulletSpeed * engine::Time::deltaTime();
    // Out of range the trail vanishes without an impact. With a limit of 10, a target 20 away and
    // steps of 2, that happens once 12 units are covered.
    if (BulletDistance != -1 && full - remaining > BulletDistance) {
      engine::Destroy(*flight.trail);
      co_return;
    }
    co_await engine::NextFrame();
  }
  if (!self || !flight.trail) co_return;
  trail.SetPosition(flight.hitPoint);
  if (flight.MadeImpact) Impact(flight);
  auto* renderer = flight.trail->GetComponent<engine::TrailRenderer>();
  // The object outlives its arrival by the renderer's time, so the drawn trail can run out instead
  // of vanishing at once.
  engine::Destroy(*flight.trail, renderer ? renderer->time : 0);
}

void RangeWeapon::Impact(const Flight& flight) {
  const Vec3 at = flight.hitPoint;
  if (ImpactParticleSystem) {
    // A ricochet's flight has no normal, so its particles appear unrotated.
    const Vec3 facing = flight.hitNormal;
    engine::Instantiate(
        *ImpactParticleSystem, at,
        glm::length(facing) > 0 ? engine::LookRotation(facing) : engine::Identity());
  }
  // Exploding weapons do not ricochet. The others roll for it on whatever they hit, zombie or not,
  // as long as the collider's object has a parent.
  if (explosionRadius != -1) {
    // Once per collider in the blast: a zombie with two colliders in it is hit twice.
    for (Zombie* zombie : Zombie::InBlast(at, explosionRadius)) Strike(*zombie);
  } else if (flight.hitCollider && flight.hitCollider->gameObject().parentObject()) {
    if (Zombie* zombie = Zombie::Of(*flight.hitCollider)) Strike(*zombie);
    Player* player = ThePlayer();
    if (player && engine::Random::value() < player->ricochetChance) Ricochet(at);
  }
  engine::Vibration::Main().Vibrate(flight.vibratePower);
  if (MakeImpact) engine::CameraShake::Main().ShakeOnce(2.5f, 2.5f, 0.1f, 1);
}

void RangeWeapon::Ricochet(const Vec3& from) {
  if (!BulletTrail) return;
  for (engine::Collider* collider :
       engine::Physics::OverlapSphere(from, kRicochetReach, kEnemyLayerMask)) {
    if (!Zombie::Of(*collider)) continue;
    const Vec3 to = collider->transform().position();
    const Vec3 facing = to - from;
    engine::GameObject& trail = engine::Instantiate(
        *BulletTrail, from,
        glm::length(facing) > 0 ? engine::LookRotation(facing) : engine::Identity());
    Flight flight;
    flight.trail = trail;
    flight.hitPoint = to;
    flight.MadeImpact = true;
    flight.hitCollider = collider;
    flight.vibratePower = kShotBuzz;
    // Not tied to its trail: the routine itself stops when the trail is gone.
    engine::Routines::Start(SpawnTrail(flight));
    // One ricochet goes to the first zombie collider the overlap returns, which need not be the
    // nearest.
    return;
  }
}
