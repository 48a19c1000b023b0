/*
 * Hooks a fog material into the camera's image passes on start and unhooks it on destroy. The
 * camera calls back for the material, which gets the current fog settings each time, so changing a
 * field shows in the next image.
 */
#include "game/world/Fog.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/render/Camera.h"

LR_COMPONENT(Fog) {
  type.Field("fogShader", &Fog::fogShader);
  type.Field("fogColor", &Fog::fogColor);
  type.Field("fogDensity", &Fog::fogDensity);
  type.Field("fogOffset", &Fog::fogOffset);
}

void Fog::Start() {
  if (!fogMat) {
    ownMat_ = std::make_shared<engine::Material>();
    ownMat_->shader = fogShader ? fogShader : engine::Shader::Find("Fog");
    ownMat_->assetPath = gameObject().name + " fog";
    // The raw pointer borrows from `ownMat_`, which keeps the material alive.
    fogMat = ownMat_.get();
  }
  if (auto* camera = GetComponent<engine::Camera>()) {
    camera->depthTextureMode |= engine::Camera::kDepthTexture;
    camera->AddImagePass(*this, [this] { return OnRenderImage(); });
  }
}

void Fog::OnDestroy() {
  // The pass captures `this`, so it must not outlive the component.
  if (auto* camera = GetComponent<engine::Camera>()) camera->RemoveImagePasses(*this);
}

engine::Material* Fog::OnRenderImage() {
  if (!fogMat) return nullptr;
  fogMat->SetColor("_FogColor", fogColor);
  fogMat->SetFloat("_FogDensity", fogDensity);
  fogMat->SetFloat("_FogOffset", fogOffset);
  return fogMat;
}
