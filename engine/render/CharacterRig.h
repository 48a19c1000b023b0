#pragma once
// A small body of primitives (torso, head, arms, legs) drawn for its object and posed in code
// from a pose name and a normalised time: idle, run, fall, roll, climb, climb_up, defeat,
// attack, chop, fight. The object's origin is between the feet; the body faces +Z. A
// MultiAimConstraint on the object turns the upper body toward its source, and `hand` (a child
// of the object) is placed at the right hand every frame, for what the character holds.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class CharacterRig : public Component {
 public:
  std::string pose = "idle";
  float normalizedTime = 0.0f;  // looping poses repeat every whole number
  float cycleSeconds = 0.8f;    // how long one cycle takes when the rig keeps its own time
  float height = 1.8f;
  Color bodyColor{0.3f, 0.45f, 0.7f, 1.0f};
  Color headColor{0.95f, 0.8f, 0.65f, 1.0f};
  Color limbColor{0.25f, 0.25f, 0.3f, 1.0f};
  SharedMaterial material;  // none: a plain lit material
  Ref<Transform> hand;      // placed at the right hand's palm; its -Y runs along the arm
  float aimYaw = 0;         // degrees the upper body turns about the spine, from the constraint

  struct Part {
    std::string name;  // torso, head, armL, armR, legL, legR
    PrimitiveType shape;
    Mat4 local;  // relative to the object
    Color color;
  };

  // Shows `pose` from `time` on (0 at its start).
  void SetPose(const std::string& poseName, float time = 0.0f);
  // The parts in the current pose.
  std::vector<Part> Evaluate() const;
  // The right hand's palm relative to the object in the current pose.
  Mat4 HandLocal() const;
  static bool IsKnownPose(const std::string& poseName);

  // Without an animator the rig keeps its own clock; an animator on the object or above it
  // sets pose and time once it has stepped.
  void Update() override;
  void LateUpdate() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool driven_ = false;  // an animator gave the pose this frame
};

}  // namespace engine
