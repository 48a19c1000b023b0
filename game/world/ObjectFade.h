#pragma once
// Turns its object see-through while the camera's view of the player passes through it (its
// object is among the FadeCheck's hits), and solid again once the view clears. Only the
// `Single` kind acts: it fades the materials of the renderer on its own object, one alpha unit
// a second, down to `fadeTo`; the other kinds and their fields are kept for data and do
// nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/routine/Routine.h"

class FadeCheck;

class ObjectFade : public engine::Component {
 public:
  enum class FadeType { Single = 0, Whole = 1, Parent = 2, Multiple = 3 };

  FadeType fadeType = FadeType::Single;
  float fadeTo = 0.3f;
  std::vector<engine::Ref<engine::GameObject>> otherObjects;  // only its length is used
  bool faded = false;
  engine::Ref<FadeCheck> fadeCheck;
  engine::Ref<engine::MeshRenderer> objectRenderer;
  std::vector<bool> transition;            // index 0: this object; true while a fade on it runs
  engine::Shader* opaqueShader = nullptr;  // unset: the hub's
  engine::Shader* transparentShader = nullptr;  // unset: the hub's
  // Kept for data; no behaviour.
  bool customFade = false;
  bool checkParentObject = false;
  float otherObjectsOpacity = 0.0f;
  bool selfFade = true;
  engine::Ref<engine::GameObject> highestParent;

  void Start() override;
  void Update() override;

  engine::Routine FadeIn(int index, engine::Material* material, float speed);
  engine::Routine FadeOut(int index, engine::Material* material, float speed, float delay);
};
