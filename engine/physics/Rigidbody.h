#pragma once
// A simulated body. Its colliders are the ones on its object and on children without a body of
// their own. The simulation lives in the scene's PhysicsWorld; this is a handle into it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
struct BodyEntry;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Flags: axes the simulation may not move or turn the body along (world axes).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  // Read by the world before every step, so they may be changed at any time.
  float mass = 1;
  float drag = 0;             // linear slowing, per second
  float angularDrag = 0.05f;  // angular slowing, per second
  bool useGravity = true;
  bool isKinematic = false;  // moved only through its transform or MovePosition
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vec3& w);
  Vec3 position() const;
  void SetPosition(const Vec3& p);  // a teleport, at once
  Quat rotation() const;
  void SetRotation(const Quat& r);
  // Moves the body there during the next step (kinematic bodies push what is in the way).
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& r);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  BodyEntry* entry_ = nullptr;
  // Kept while the body is out of the world.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
};

}  // namespace engine
