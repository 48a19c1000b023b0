#pragma once
// Position, rotation and scale relative to a parent, and the ordered children.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
 public:
  // The local values change through these only, each change stamped (see changedAt).
  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Changed();
  }
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& r) {
    localRotation_ = r;
    Changed();
  }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Rescaled();
  }
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& r) {
    localPosition_ = p;
    localRotation_ = r;
    Changed();
  }

  Vec3 position() const;
  void SetPosition(const Vec3& world);
  Quat rotation() const;
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& p, const Quat& r);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(Euler(e)); }
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Euler(e)); }
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * vec3::forward; }
  Vec3 right() const { return rotation() * vec3::right; }
  Vec3 up() const { return rotation() * vec3::up; }
  void SetForward(const Vec3& f) { SetRotation(LookRotation(f)); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  // Rotation only, so parent scale does not change the length; TransformVector includes scale.
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const;
  Vec3 TransformVector(const Vec3& v) const;

  void Translate(const Vec3& delta, bool worldSpace = false);
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vec3& target, const Vec3& up = vec3::up);

  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // Throws std::out_of_range for a bad index, a negative one included.
  Transform* GetChild(int index) const { return children_.at(index); }
  // Path of child names "A/B/C" below this transform; nullptr when missing.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // The huge index is clamped to the end of the sibling list.
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Whoever keeps what it worked out from transforms (the physics) looks again only where
  // something changed since its last look: the clock's reading at that look, from Tick, is
  // older than the stamp of the transform or of one of its parents. The stamps are the
  // clock's reading at the last change of the local values or of the parent (changedAt), and
  // of the scale or the parent (rescaledAt); a new transform counts as changed. A change
  // stamps only its own transform, whatever lies below.
  uint64_t changedAt() const { return changedAt_; }
  uint64_t rescaledAt() const { return rescaledAt_; }
  static uint64_t Tick() { return clock_++; }

 private:
  friend class Scene;
  friend class GameObject;
  friend struct TransformFields;
  static inline uint64_t clock_ = 1;
  void Changed() { changedAt_ = clock_; }
  void Rescaled() { changedAt_ = rescaledAt_ = clock_; }
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = Identity();
  Vec3 localScale_{1.0f};
  uint64_t changedAt_ = clock_;
  uint64_t rescaledAt_ = clock_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
