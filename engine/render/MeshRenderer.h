#pragma once
// Draws its object's MeshFilter mesh with its materials (one per sub-mesh; a mesh here has one,
// so the first material draws it and further ones draw it again on top, as overlays).

#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::vector<SharedMaterial> materials;
  bool castShadows = true;

  // The shared materials: changing one changes every renderer that uses it.
  Material* GetSharedMaterial() const;
  std::vector<Material*> GetSharedMaterials() const;
  void SetSharedMaterial(Material* material);
  // This renderer's own materials: the first call copies each shared one, so that changes
  // stay with this renderer.
  Material* GetMaterial();
  std::vector<Material*> GetMaterials();
  // Set by the renderer each frame it draws this object.
  bool isVisible = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::set<const Material*> ownedHere_;  // the copies GetMaterials made for this renderer
};

}  // namespace engine
