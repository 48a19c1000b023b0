#include "engine/render/CharacterRig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace engine {

LR_COMPONENT(CharacterRig) {
  type.Field("pose", &CharacterRig::pose);
  type.Field("normalizedTime", &CharacterRig::normalizedTime);
  type.Field("cycleSeconds", &CharacterRig::cycleSeconds);
  type.Field("height", &CharacterRig::height);
  type.Field("bodyColor", &CharacterRig::bodyColor);
  type.Field("headColor", &CharacterRig::headColor);
  type.Field("limbColor", &CharacterRig::limbColor);
  type.Field("material", &CharacterRig::material);
  type.Field("hand", &CharacterRig::hand);
}

namespace {

constexpr float kTau = 6.2831853f;

// Joint angles in degrees about the body's X axis (positive swings forward), and the whole
// body's lift, lean and spin.
struct Angles {
  float armL = 5, armR = 5, legL = 0, legR = 0, kneeBend = 0;
  float lean = 0, spin = 0, lift = 0, armSpread = 8;
};

Angles PoseAngles(const std::string& pose, float t) {
  Angles a;
  const float cycle = std::sin((t - std::floor(t)) * kTau);
  const float once = Clamp01(t);
  if (pose == "run") {
    a.legL = 35 * cycle;
    a.legR = -35 * cycle;
    a.armL = -30 * cycle;
    a.armR = 30 * cycle;
    a.lean = 10;
    a.lift = 0.04f * std::abs(cycle);
  } else if (pose == "fall") {
    a.armL = a.armR = 150;
    a.armSpread = 30;
    a.legL = 20;
    a.legR = -10;
  } else if (pose == "roll") {
    a.spin = 360 * once;
    a.legL = a.legR = 80;
    a.armL = a.armR = 60;
    a.lift = -0.45f * std::sin(once * kTau * 0.5f);
  } else if (pose == "climb") {
    a.armL = 150 + 20 * cycle;
    a.armR = 150 - 20 * cycle;
    a.legL = 30 + 20 * cycle;
    a.legR = 30 - 20 * cycle;
  } else if (pose == "climb_up") {
    a.armL = a.armR = 150 * (1 - once);
    a.lean = 40 * std::sin(once * kTau * 0.5f);
    a.legL = 60 * std::sin(once * kTau * 0.5f);
  } else if (pose == "defeat") {
    a.lean = -90 * Clamp01(t * 2);
    a.lift = -0.75f * Clamp01(t * 2);
    a.armL = a.armR = 90 * Clamp01(t * 2);
    a.armSpread = 40;
  } else if (pose == "attack") {
    a.armR = once < 0.4f ? 120 * (once / 0.4f) : 120 - 150 * Clamp01((once - 0.4f) / 0.3f);
    a.lean = 10 * std::sin(once * kTau * 0.5f);
  } else if (pose == "chop") {
    // Both arms wind up overhead, then come down hard with the body bent into the blow.
    const float down = Clamp01((once - 0.5f) / 0.2f);
    a.armL = a.armR = once < 0.5f ? 170 * (once / 0.5f) : 170 - 140 * down;
    a.armSpread = 4;
    a.lean = once < 0.5f ? -8 * (once / 0.5f) : -8 + 26 * down;
  } else if (pose == "fight") {
    a.armR = 55 + 4 * cycle;
    a.armL = 35 - 3 * cycle;
    a.armSpread = 14;
    a.lift = -0.03f + 0.01f * cycle;
  } else if (pose == "aim" || pose == "aim_run") {
    // Both hands hold something level out in front: the right arm points straight ahead.
    a.armR = 90;
    a.armL = 72;
    a.armSpread = 3;
    if (pose == "aim_run") {
      a.legL = 35 * cycle;
      a.legR = -35 * cycle;
      a.lean = 6;
      a.lift = 0.04f * std::abs(cycle);
    } else {
      a.lift = 0.01f * cycle;
    }
  } else {  // idle
    a.lift = 0.01f * cycle;
    a.armL = a.armR = 5 + 3 * cycle;
  }
  return a;
}

Mat4 Rotation(float xDegrees, float zDegrees = 0) {
  return glm::mat4_cast(Euler(xDegrees, 0, zDegrees));
}

}  // namespace

bool CharacterRig::IsKnownPose(const std::string& p) {
  for (const char* known : {"idle", "run", "fall", "roll", "climb", "climb_up", "defeat", "attack",
                            "chop", "fight", "aim", "aim_run"})
    if (p == known) return true;
  return false;
}

void CharacterRig::SetPose(const std::string& poseName, float time) {
  pose = poseName;
  normalizedTime = time;
}

void CharacterRig::Update() {
  if (!driven_ && cycleSeconds > 0) normalizedTime += Time::deltaTime() / cycleSeconds;
}

void CharacterRig::LateUpdate() {
  driven_ = false;
  Animator* animator = gameObject().GetComponentInParent<Animator>();
  if (animator && animator->isActiveAndEnabled()) {
    AnimatorStateInfo info = animator->GetPoseStateInfo();
    if (!info.pose.empty()) {
      pose = info.pose;
      normalizedTime = info.normalizedTime;
      driven_ = true;
    }
  }

  // The upper body turns toward the aim, as far as a waist turns.
  aimYaw = 0;
  const auto* aim = GetComponent<MultiAimConstraint>();
  if (aim && aim->source && aim->weight > 0) {
    const Vec3 local =
        glm::inverse(transform().rotation()) * (aim->source->position() - transform().position());
    if (local.x != 0 || local.z != 0) {
      const float yaw = glm::degrees(std::atan2(local.x, local.z));
      aimYaw = std::clamp(yaw, -70.0f, 70.0f) * Clamp01(aim->weight);
    }
  }

  if (hand) {
    const Mat4 palm = HandLocal();
    hand->localPosition = Vec3(palm[3]);
    hand->localRotation = glm::quat_cast(glm::mat3(palm));
  }
}

namespace {

constexpr float kArmLength = 0.6f;
const Vec3 kShoulderR(0.3f, 1.45f, 0);

// The body turns about the hips; the upper body also about the spine, toward the aim.
Mat4 UpperBody(const Angles& a, float height, float aimYaw) {
  const float k = height / 1.8f;  // proportions are laid out for a 1.8 m body
  const Vec3 hips(0, 0.9f, 0);
  return glm::scale(Mat4(1.0f), Vec3(k)) * glm::translate(Mat4(1.0f), hips + Vec3(0, a.lift, 0)) *
         glm::mat4_cast(AngleAxis(aimYaw, Vec3(0, 1, 0))) * Rotation(a.lean + a.spin) *
         glm::translate(Mat4(1.0f), -hips);
}

}  // namespace

Mat4 CharacterRig::HandLocal() const {
  const Angles a = PoseAngles(pose, normalizedTime);
  return UpperBody(a, height, aimYaw) * glm::translate(Mat4(1.0f), kShoulderR) *
         Rotation(-a.armR, a.armSpread) * glm::translate(Mat4(1.0f), Vec3(0, -kArmLength, 0));
}

std::vector<CharacterRig::Part> CharacterRig::Evaluate() const {
  const Angles a = PoseAngles(pose, normalizedTime);
  const float k = height / 1.8f;  // proportions are laid out for a 1.8 m body
  const Mat4 scale = glm::scale(Mat4(1.0f), Vec3(k));
  // The body turns about the hips.
  const Vec3 hips(0, 0.9f, 0);
  const Mat4 body = scale * glm::translate(Mat4(1.0f), hips + Vec3(0, a.lift, 0)) *
                    Rotation(a.lean + a.spin) * glm::translate(Mat4(1.0f), -hips);
  const Mat4 upper = UpperBody(a, height, aimYaw);
  auto box = [](const Vec3& center, const Vec3& size) {
    return glm::translate(Mat4(1.0f), center) * glm::scale(Mat4(1.0f), size);
  };
  // A limb hangs from its joint; a capsule of height 2 and diameter 1 is scaled to it.
  auto limb = [](const Vec3& joint, float swing, float splay, float length, float thickness) {
    return glm::translate(Mat4(1.0f), joint) * Rotation(-swing, splay) *
           glm::translate(Mat4(1.0f), Vec3(0, -length * 0.5f, 0)) *
           glm::scale(Mat4(1.0f), Vec3(thickness, length * 0.5f, thickness));
  };
  std::vector<Part> parts;
  parts.push_back(
      {"torso", PrimitiveType::Box, upper * box({0, 1.2f, 0}, {0.45f, 0.6f, 0.25f}), bodyColor});
  parts.push_back(
      {"head", PrimitiveType::Sphere, upper * box({0, 1.65f, 0}, Vec3(0.28f)), headColor});
  parts.push_back({"armL", PrimitiveType::Capsule,
                   upper * limb({-0.3f, 1.45f, 0}, a.armL, -a.armSpread, kArmLength, 0.12f),
                   bodyColor});
  parts.push_back({"armR", PrimitiveType::Capsule,
                   upper * limb(kShoulderR, a.armR, a.armSpread, kArmLength, 0.12f), bodyColor});
  parts.push_back({"legL", PrimitiveType::Capsule,
                   body * limb({-0.12f, 0.9f, 0}, a.legL, 0, 0.9f, 0.16f), limbColor});
  parts.push_back({"legR", PrimitiveType::Capsule,
                   body * limb({0.12f, 0.9f, 0}, a.legR, 0, 0.9f, 0.16f), limbColor});
  return parts;
}

void CharacterRig::OnEnable() {
  ComponentRegistry<CharacterRig>::Enter(*this);
}

void CharacterRig::OnDisable() {
  ComponentRegistry<CharacterRig>::Leave(*this);
}

}  // namespace engine
