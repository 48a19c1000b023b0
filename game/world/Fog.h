#pragma once
// A full-screen fog pass on its camera: once the image is drawn, each pixel is blended towards
// `fogColor` by its distance read from the depth buffer, `fogDensity` per metre beyond the
// first `fogOffset` metres.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

class Fog : public engine::Component {
 public:
  engine::Shader* fogShader = nullptr;  // unset: the renderer's "Fog" pass
  engine::Color fogColor{0.6f, 0.65f, 0.7f, 1.0f};
  float fogDensity = 0.01f;
  float fogOffset = 0.0f;
  engine::Material* fogMat = nullptr;  // made from fogShader when unset

  void Start() override;
  void OnDestroy() override;

 private:
  // The pass, run after the camera renders each image.
  engine::Material* OnRenderImage();
  std::shared_ptr<engine::Material> ownMat_;
};
