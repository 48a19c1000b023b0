/*
 * Holds materials that stay shared until GetMaterials swaps them for private clones, remembered in
 * ownedHere_ so that later calls return the same copies. Enabling and disabling the component
 * enters it in the registry of renderers and takes it out.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

LR_COMPONENT(MeshRenderer) {
  type.Field("materials", &MeshRenderer::materials);
  type.Field("castShadows", &MeshRenderer::castShadows);
}

Material* MeshRenderer::GetSharedMaterial() const {
  return materials.empty() ? nullptr : materials[0].get();
}

std::vector<Material*> MeshRenderer::GetSharedMaterials() const {
  std::vector<Material*> out;
  for (auto& m : materials)
    if (m.get()) out.push_back(m.get());
  return out;
}

void MeshRenderer::SetSharedMaterial(Material* material) {
  if (materials.empty()) materials.emplace_back();
  materials[0] = {material, nullptr};
}

// Empty slots are left out, so an index into the result need not match the slot in `materials`.
std::vector<Material*> MeshRenderer::GetMaterials() {
  // Inline materials are shared with the clones of the same template, so they are copied too.
  std::vector<Material*> out;
  for (auto& m : materials) {
    if (!m.get()) continue;
    // Having an owner is not enough to skip the copy; the set tells this renderer's clones apart.
    if (!ownedHere_.count(m.get())) {
      m.owned = std::shared_ptr<Material>(m.get()->Clone());
      ownedHere_.insert(m.owned.get());
    }
    out.push_back(m.owned.get());
  }
  return out;
}

Material* MeshRenderer::GetMaterial() {
  auto all = GetMaterials();
  return all.empty() ? nullptr : all[0];
}

void MeshRenderer::OnEnable() {
  ComponentRegistry<MeshRenderer>::Enter(*this);
}

void MeshRenderer::OnDisable() {
  ComponentRegistry<MeshRenderer>::Leave(*this);
  isVisible = false;  // not drawn while off
}

}  // namespace engine
