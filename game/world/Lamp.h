#pragma once
// A lamp that lights at night: its point light fades up over `fadeSeconds` when the scene's
// night flag turns and down again at daybreak, and its glass shows `onMaterial` while lit,
// `offMaterial` by day. The world starts lit or dark as its clock says, without a fade.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Light;
class Material;
class MeshRenderer;
}  // namespace engine

class Lamp : public engine::Component {
 public:
  engine::Ref<engine::Light> light;
  engine::Ref<engine::MeshRenderer> glass;
  engine::Material* onMaterial = nullptr;
  engine::Material* offMaterial = nullptr;
  float intensity = 2;  // of the light when fully on
  float fadeSeconds = 1.5f;

  bool IsLit() const { return level_ > 0; }

  void Start() override;
  void Update() override;

 private:
  void Apply();

  float level_ = 0;  // 0 off, 1 fully on
};
