/*
 * Works out world poses on demand by walking up the parent chain; only local values, parent and
 * child links and change stamps are stored. The world setters convert into the parent's space,
 * write the local value and stamp this transform alone, so a moved parent shows in its children at
 * their next read. SetParent changes both ends of the link and tells the scene when an object
 * stops or starts being a root.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/data/Reflection.h"

namespace engine {

// The fields as the data names them, for the loader and clones: they are read into new
// transforms only, which count as changed.
struct TransformFields {
  static constexpr auto position = &Transform::localPosition_;
  static constexpr auto rotation = &Transform::localRotation_;
  static constexpr auto scale = &Transform::localScale_;
};

// Authored as {"type": "Transform", ...} among an object's components.
LR_COMPONENT(Transform) {
  type.Field("localPosition", TransformFields::position);
  // Codec<Quat> reads this as three Euler angles in degrees.
  type.Field("localRotation", TransformFields::rotation);
  type.Field("localScale", TransformFields::scale);
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  // The parent's matrix goes on the left, so a point takes the local scale, rotation and offset
  // first. With local x 1 under an unrotated parent at x 10 with scale 2, the world x is 10 + 2 *
  // 1 = 12.
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Changed();
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quat& world) {
  // Undoes the parent's world rotation; normalizing keeps rounding errors from building up in the
  // stored quaternion.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
  Changed();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
  SetPosition(p);
  SetRotation(r);
}

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformDirection(const Vec3& d) const {
  // Uses rotation alone, so scale doesn't change the vector's length.
  return glm::inverse(rotation()) * d;
}

Vec3 Transform::TransformVector(const Vec3& v) const {
  // The w of 0 leaves out translation, while rotation and scale still apply, unlike in
  // TransformDirection.
  return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
  // A local delta is rotated but not scaled: a length of 1 moves the object 1 world unit even
  // under a scaled parent.
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  Quat q = Euler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the transform's own
  // axes.
  if (worldSpace)
    SetRotation(glm::normalize(q * rotation()));
  else
    SetLocalRotation(glm::normalize(localRotation_ * q));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 dir = target - position();
  if (glm::length(dir) > kEpsilon) SetRotation(LookRotation(dir, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // Read before parent_ changes, since all three are worked out through the old parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  Scene& scene = gameObject().scene();
  scene.Restructured(gameObject());

  if (parent_)
    std::erase(parent_->children_, this);
  else
    scene.Unroot(gameObject());
  parent_ = newParent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    scene.Reroot(gameObject());

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // A world scale of 2 under a parent scale of 4 becomes 0.5 locally; under -4 it becomes -0.5.
    Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // Per axis, keeping the sign of a mirrored parent; a flattened axis keeps its scale.
    for (int i = 0; i < 3; ++i)
      if (std::fabs(parentScale[i]) > kEpsilon) localScale_[i] = worldScale[i] / parentScale[i];
  }
  // Under another parent the world pose and scale may differ with the same local values.
  Rescaled();
  // A root has no parent to inherit inactivity from, hence true.
  gameObject().RefreshActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Without a slash the rest becomes empty, which ends the loop after this part.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const Transform* next = nullptr;
    if (part == "..") {
      next = at->parent_;
    } else {
      // Takes the first match in sibling order and never backtracks to a later child of the same
      // name.
      for (Transform* c : at->children_)
        if (c->gameObject().name == part && !c->gameObject().isDestroyed()) {
          next = c;
          break;
        }
    }
    if (!next) return nullptr;
    at = next;
  }
  // An empty path ends here with this transform itself.
  return const_cast<Transform*>(at);
}

// A transform counts as a child of itself, which SetParent's cycle check accepts.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  // Clamped after the removal, so the index is the final place: moving a to 1 in a, b, c gives b,
  // a, c, and a huge index means last.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

}  // namespace engine
