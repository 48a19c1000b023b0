#pragma once
// What item and recipe pickups share: the pickup's root that goes when it is taken, the effect
// left behind, the floating marker, and for loot the solid body that lets it fly out of a
// zombie, the marker kept upright beside it and the delay before it can be taken.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class Collider;
}  // namespace engine

class WorldPickup : public engine::Component {
 public:
  engine::Ref<engine::GameObject> parent;  // destroyed when the pickup is taken
  engine::Ref<engine::GameObject> effect;  // template placed where it was taken
  engine::Ref<engine::Button> buttonPickUp;
  engine::Ref<engine::GameObject> billboard;
  engine::Ref<engine::Collider> col;  // solid; never collides with the player
  float scale = 0;                    // the billboard's authored x scale
  engine::Vec3 billboardOffset{0.0f};
  bool isLoot = false;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  engine::Routine ActivationDelay();

 protected:
  static bool IsPlayer(const engine::Collider& other);
  void PlaceEffect();
  void HideBillboard();
  // Takes the pickup out of the world: its root and everything under it.
  void DestroyParent();
};
