#include "engine/render/CharacterRig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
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
  type.Field("build", &CharacterRig::build);
  type.Field("belly", &CharacterRig::belly);
  type.Field("shoulders", &CharacterRig::shoulders);
  type.Field("headSize", &CharacterRig::headSize);
  type.Field("armLength", &CharacterRig::armLength);
  type.Field("hunch", &CharacterRig::hunch);
  type.Field("reach", &CharacterRig::reach);
  type.Field("limp", &CharacterRig::limp);
  type.Field("stride", &CharacterRig::stride);
  type.Field("sway", &CharacterRig::sway);
  type.Field("material", &CharacterRig::material);
  type.Field("hand", &CharacterRig::hand);
  type.Field("upperBody", &CharacterRig::upperBody);
}

namespace {

constexpr float kTau = 6.2831853f;

// Joint angles in degrees about the body's X axis (positive swings forward), and the whole
// body's lift, lean and spin.
struct Angles {
  // A pose branch sets only what differs from these values: climb leaves the knees alone, so its
  // legs stay straight.
  float armL = 5, armR = 5, legL = 0, legR = 0, kneeL = 0, kneeR = 0;
  float lean = 0, spin = 0, lift = 0, armSpread = 8, roll = 0;
};

// How a kind of character carries itself.
struct Gait {
  float hunch = 0, reach = 0, limp = 0, stride = 1, sway = 0;
};

// Looping poses read `cycle`, a sine over the fraction of t; one-shot poses stop at their last
// stance once t reaches 1. A name that no branch knows is posed as idle.
Angles PoseAngles(const std::string& pose, float t, const Gait& g) {
  Angles a;
  const float cycle = std::sin((t - std::floor(t)) * kTau);
  const float once = Clamp01(t);
  // A knee bends as its leg swings back and lifts the foot.
  auto knees = [&](float amount) {
    // With amount 55 and cycle at -1 the left knee bends 61 degrees while the right keeps its 6. A
    // full limp leaves the right knee 30% of its bend, at most 22.5 degrees.
    a.kneeL = amount * std::max(0.0f, -cycle) + 6;
    a.kneeR = amount * std::max(0.0f, cycle) * (1 - 0.7f * g.limp) + 6;
  };
  if (pose == "run") {
    a.legL = 35 * g.stride * cycle;
    a.legR = -35 * g.stride * (1 - 0.6f * g.limp) * cycle;
    a.armL = -30 * g.stride * cycle + g.reach;
    a.armR = 30 * g.stride * cycle + g.reach;
    a.lean = 10 + g.hunch;
    // The body rises twice a cycle, once for each step. The limp takes height off only while cycle
    // is negative, down to 0.04 - 0.05 = -0.01 at full limp.
    a.lift = 0.04f * std::abs(cycle) - 0.05f * g.limp * std::max(0.0f, -cycle);
    a.roll = g.sway * cycle;
    knees(55 * g.stride);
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
    // The fall is over at t = 0.5 and holds from there. The body tips onto its back about the
    // hips, so the hips must also sink, from 0.9 to 0.15, or it would lie in mid-air.
    a.lean = -90 * Clamp01(t * 2);
    a.lift = -0.75f * Clamp01(t * 2);
    a.armL = a.armR = 90 * Clamp01(t * 2);
    a.armSpread = 40;
  } else if (pose == "attack") {
    // The arm reaches 120 degrees at 0.4, passes 45 at 0.55 and rests at -30 from 0.7 on. Both
    // pieces give 120 at 0.4, so it does not jump.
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
  } else if (pose == "throw") {
    // The right arm swings back over the shoulder, then whips forward and up to let go at
    // about 0.55, the body rocking back and into the throw.
    const float back = Clamp01(once / 0.45f);
    const float whip = Clamp01((once - 0.45f) / 0.2f);
    const float settle = Clamp01((once - 0.65f) / 0.35f);
    // The three pieces meet at 210 and 60 degrees and end at 20, where the swing began. Changing
    // one piece's end means changing the next one's start; the lean below meets at -10 and 15 in
    // the same way.
    a.armR = once < 0.45f ? 20 + 190 * back : (once < 0.65f ? 210 - 150 * whip : 60 - 40 * settle);
    a.armL = 35 + 15 * back - 30 * settle;
    a.armSpread = 12;
    a.lean = once < 0.45f ? -10 * back : -10 + 25 * whip - 15 * settle;
  } else {  // idle
    a.lift = 0.01f * cycle;
    a.armL = a.armR = 5 + 3 * cycle + g.reach;
    a.lean = g.hunch;
    a.roll = g.sway * 0.3f * cycle;
    a.kneeL = a.kneeR = 4 + g.hunch * 0.3f;
  }
  return a;
}

Mat4 Rotation(float xDegrees, float zDegrees = 0) {
  return glm::mat4_cast(Euler(xDegrees, 0, zDegrees));
}

}  // namespace

// Keep this list in step with the branches of PoseAngles, where idle is the final else and so has
// no name to compare.
bool CharacterRig::IsKnownPose(const std::string& p) {
  for (const char* known : {"idle", "run", "fall", "roll", "climb", "climb_up", "defeat", "attack",
                            "chop", "fight", "aim", "aim_run", "throw"})
    if (p == known) return true;
  return false;
}

void CharacterRig::SetPose(const std::string& poseName, float time) {
  pose = poseName;
  normalizedTime = time;
}

void CharacterRig::Update() {
  // driven_ comes from the previous LateUpdate, so the clock rests in the frame after an animator
  // gave the pose. A cycleSeconds of 0 stops the clock instead of dividing by zero; at 0.8, a
  // frame of 0.016 s adds 0.02.
  if (!driven_ && cycleSeconds > 0) normalizedTime += Time::deltaTime() / cycleSeconds;
}

void CharacterRig::LateUpdate() {
  driven_ = false;
  if (const uint64_t version = gameObject().structureVersion(); version != lookupVersion_) {
    lookupVersion_ = version;
    animator_ = gameObject().GetComponentInParent<Animator>();
    aim_ = GetComponent<MultiAimConstraint>();
  }
  Animator* animator = animator_;
  if (animator && animator->isActiveAndEnabled()) {
    float time = 0;
    if (const std::string& shown = animator->ShownPose(time); !shown.empty()) {
      if (pose != shown) pose = shown;
      normalizedTime = time;
      driven_ = true;
    }
  }
  // Update keeps the rig's own clock, which an animator's pose stops until the next frame.
  SetUpdateIdle(driven_);

  // The upper body turns toward the aim, as far as a waist turns.
  aimYaw = 0;
  const MultiAimConstraint* aim = aim_;
  if (aim && aim->source && aim->weight > 0) {
    const Vec3 local =
        glm::inverse(transform().rotation()) * (aim->source->position() - transform().position());
    if (local.x != 0 || local.z != 0) {
      const float yaw = glm::degrees(std::atan2(local.x, local.z));
      aimYaw = std::clamp(yaw, -70.0f, 70.0f) * Clamp01(aim->weight);
    }
  }

  if (!hand && !upperBody) return;
  // The hand and the upper body stand on the same bones.
  const Bones bones = EvaluateBones();
  if (hand) {
    const Mat4 palm = HandIn(bones);
    hand->SetLocalPosition(Vec3(palm[3]));
    hand->SetLocalRotation(glm::quat_cast(glm::mat3(palm)));
  }
  if (upperBody) {
    const Mat4& frame = bones[kChest];
    upperBody->SetLocalPosition(Vec3(frame[3]));
    upperBody->SetLocalRotation(glm::quat_cast(glm::mat3(frame)));
  }
}

namespace {

constexpr float kArmLength = 0.6f;
constexpr float kLegLength = 0.9f;
const Vec3 kPelvis(0, 0.9f, 0);
const Vec3 kNeckJoint(0, 1.5f, 0);
const Vec3 kHipL(-0.12f, 0.9f, 0);
const Vec3 kKneeL(-0.12f, 0.47f, 0);

// A turn of the body about `pivot`, taking points of the body at rest to the pose.
Mat4 About(const Vec3& pivot, const Mat4& turn) {
  // The pivot maps onto itself, so a limb turned about its joint stays attached there.
  return glm::translate(Mat4(1.0f), pivot) * turn * glm::translate(Mat4(1.0f), -pivot);
}

Vec3 Mirror(Vec3 v) {
  return {-v.x, v.y, v.z};
}

}  // namespace

Vec3 CharacterRig::ShoulderR() const {
  return {0.3f * shoulders, 1.45f, 0};
}

CharacterRig::Bones CharacterRig::EvaluateBones() const {
  const Gait gait{hunch, reach, limp, stride, sway};
  Angles a = PoseAngles(pose, normalizedTime, gait);
  // The scale stands outermost in both chains, so lifts and joints are given in the units of the
  // 1.8 m body: a height of 0.9 makes k 0.5 and halves a lift of 0.04 to 0.02.
  const float k = height / 1.8f;  // proportions are laid out for a 1.8 m body
  // The body turns about the hips; the upper body also about the spine, toward the aim.
  const Mat4 body = glm::scale(Mat4(1.0f), Vec3(k)) *
                    glm::translate(Mat4(1.0f), Vec3(0, a.lift, 0)) *
                    About(kPelvis, Rotation(a.lean + a.spin, a.roll));
  // The yaw stands left of the lean and so acts after it: a body leaning forward leans toward the
  // aim. The thighs hang from `body` instead, so the legs do not follow the turn.
  const Mat4 upper =
      glm::scale(Mat4(1.0f), Vec3(k)) * glm::translate(Mat4(1.0f), Vec3(0, a.lift, 0)) *
      About(kPelvis,
            glm::mat4_cast(AngleAxis(aimYaw, Vec3(0, 1, 0))) * Rotation(a.lean + a.spin, a.roll));
  const Vec3 shoulderR = ShoulderR();
  Bones b;
  b[kHips] = body;
  b[kChest] = upper;
  // A stooped body keeps its eyes half up.
  b[kHead] = upper * About(kNeckJoint, Rotation(-hunch * 0.5f));
  // A positive turn about X carries a hanging limb backward, so arm and thigh angles are negated
  // to swing forward, while the knees keep their sign and fold back. The spread has opposite signs
  // to move both arms outward.
  b[kArmL] = upper * About(Mirror(shoulderR), Rotation(-a.armL, -a.armSpread));
  b[kArmR] = upper * About(shoulderR, Rotation(-a.armR, a.armSpread));
  b[kThighL] = body * About(kHipL, Rotation(-a.legL));
  b[kThighR] = body * About(Mirror(kHipL), Rotation(-a.legR));
  // The knee bends at its rest position first, then the thigh's matrix carries the bent shin
  // along; swapped, the shin would come off the knee.
  b[kShinL] = b[kThighL] * About(kKneeL, Rotation(a.kneeL));
  b[kShinR] = b[kThighR] * About(Mirror(kKneeL), Rotation(a.kneeR));
  return b;
}

Mat4 CharacterRig::HandLocal() const {
  return HandIn(EvaluateBones());
}

Mat4 CharacterRig::HandIn(const Bones& bones) const {
  return bones[kArmR] * glm::translate(Mat4(1.0f), ShoulderR()) *
         glm::translate(Mat4(1.0f), Vec3(0, -kArmLength * armLength, 0));
}

Mat4 CharacterRig::UpperBodyLocal() const {
  return EvaluateBones()[kChest];
}

std::vector<CharacterRig::Part> CharacterRig::Evaluate() const {
  const Bones b = EvaluateBones();
  auto box = [](const Vec3& center, const Vec3& size) {
    return glm::translate(Mat4(1.0f), center) * glm::scale(Mat4(1.0f), size);
  };
  // A limb hangs from its joint; a capsule of height 2 and diameter 1 is scaled to it.
  auto limb = [](const Vec3& joint, float length, float thickness) {
    // An arm of 0.6 hung from y = 1.45 has its middle at 1.15, and a Y scale of 0.3 brings the
    // capsule's height of 2 to 0.6.
    return glm::translate(Mat4(1.0f), joint - Vec3(0, length * 0.5f, 0)) *
           glm::scale(Mat4(1.0f), Vec3(thickness, length * 0.5f, thickness));
  };
  const Vec3 shoulderR = ShoulderR();
  const float arm = kArmLength * armLength;
  std::vector<Part> parts;
  parts.push_back({"torso", PrimitiveType::Box, b[kChest] * box({0, 1.2f, 0}, {0.45f, 0.6f, 0.25f}),
                   bodyColor});
  parts.push_back(
      {"head", PrimitiveType::Sphere, b[kHead] * box({0, 1.65f, 0}, Vec3(0.28f)), headColor});
  parts.push_back(
      {"armL", PrimitiveType::Capsule, b[kArmL] * limb(Mirror(shoulderR), arm, 0.12f), bodyColor});
  parts.push_back(
      {"armR", PrimitiveType::Capsule, b[kArmR] * limb(shoulderR, arm, 0.12f), bodyColor});
  parts.push_back(
      {"legL", PrimitiveType::Capsule, b[kThighL] * limb(kHipL, kLegLength, 0.16f), limbColor});
  parts.push_back({"legR", PrimitiveType::Capsule,
                   b[kThighR] * limb(Mirror(kHipL), kLegLength, 0.16f), limbColor});
  return parts;
}

// DrawList::Build finds the rigs to draw through this registry.
void CharacterRig::OnEnable() {
  ComponentRegistry<CharacterRig>::Enter(*this);
}

void CharacterRig::OnDisable() {
  ComponentRegistry<CharacterRig>::Leave(*this);
}

}  // namespace engine
