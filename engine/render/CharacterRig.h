#pragma once
// A character's body, posed in code from a pose name and a normalised time: idle, run, fall,
// roll, climb, climb_up, defeat, attack, chop, fight, aim, aim_run, throw. It is drawn as one
// smooth skinned mesh (CharacterMesh) moved by nine bones; its shape (build, belly, shoulders,
// head, arms) and its gait (hunch, reach, limp, stride, sway) tell one kind of character from
// another. The object's origin is between the feet; the body faces +Z. A MultiAimConstraint
// on the object turns the upper body toward its source, and `hand` (a child of the object) is
// placed at the right hand every frame, for what the character holds. `upperBody` (another
// child) follows the chest as it leans and turns, for what the character wears: a piece laid
// out in the object's space at rest stays on the chest or head.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Animator;
class MultiAimConstraint;

class CharacterRig : public Component {
 public:
  // What LateUpdate reads every frame comes first, so that it shares the fewest cache lines.
  std::string pose = "idle";
  float normalizedTime = 0.0f;  // looping poses repeat every whole number
  float aimYaw = 0;             // degrees the upper body turns about the spine, from the constraint
  Ref<Transform> hand;          // placed at the right hand's palm; its -Y runs along the arm
  Ref<Transform> upperBody;     // placed as the chest bone stands, relative to the object

 private:
  bool driven_ = false;  // an animator gave the pose this frame
  // The animator on the object or above it and the object's aim constraint, looked up again
  // only when the components or parents of the object or those above it change.
  Animator* animator_ = nullptr;
  const MultiAimConstraint* aim_ = nullptr;
  uint64_t lookupVersion_ = UINT64_MAX;

 public:
  float cycleSeconds = 0.8f;  // how long one cycle takes when the rig keeps its own time
  float height = 1.8f;
  Color bodyColor{0.3f, 0.45f, 0.7f, 1.0f};
  Color headColor{0.95f, 0.8f, 0.65f, 1.0f};
  Color limbColor{0.25f, 0.25f, 0.3f, 1.0f};
  // Shape: 1 is an average build.
  float build = 1.0f;      // girth of torso and limbs
  float belly = 0.0f;      // 0..1, a paunch
  float shoulders = 1.0f;  // width
  float headSize = 1.0f;
  float armLength = 1.0f;
  // Gait: how the poses are carried.
  float hunch = 0.0f;       // degrees the upper body stoops forward
  float reach = 0.0f;       // degrees the arms are held up in front while standing and walking
  float limp = 0.0f;        // 0..1, the right leg drags
  float stride = 1.0f;      // how far legs and arms swing
  float sway = 0.0f;        // degrees the body rolls from side to side with each step
  SharedMaterial material;  // none: a plain lit material

  // The bones, each a transform from the body at rest (standing, arms down, 1.8 m tall) to
  // the current pose, relative to the object.
  enum Bone { kHips, kChest, kHead, kArmL, kArmR, kThighL, kThighR, kShinL, kShinR, kBoneCount };
  using Bones = std::array<Mat4, kBoneCount>;
  Bones EvaluateBones() const;

  struct Part {
    std::string name;  // torso, head, armL, armR, legL, legR
    PrimitiveType shape;
    Mat4 local;  // relative to the object
    Color color;
  };

  // Shows `pose` from `time` on (0 at its start).
  void SetPose(const std::string& poseName, float time = 0.0f);
  // The body as six primitives in the current pose.
  std::vector<Part> Evaluate() const;
  // The right hand's palm relative to the object in the current pose.
  Mat4 HandLocal() const;
  // The upper body's frame relative to the object in the current pose.
  Mat4 UpperBodyLocal() const;
  static bool IsKnownPose(const std::string& poseName);

  // Without an animator the rig keeps its own clock; an animator on the object or above it
  // sets pose and time once it has stepped.
  void Update() override;
  void LateUpdate() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 ShoulderR() const;  // the right shoulder's joint at rest
  Mat4 HandIn(const Bones& bones) const;
};

}  // namespace engine
