/*
 * Picks the mesh an object is drawn with: an assigned asset first, else the shared primitive, else
 * nullptr.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

LR_COMPONENT(MeshFilter) {
  type.Field("primitive", &MeshFilter::primitive);
  type.Field("mesh", &MeshFilter::mesh);
}

const Mesh* MeshFilter::GetMesh() const {
  if (mesh) return mesh;
  if (primitive == PrimitiveType::None) return nullptr;
  return &Mesh::Primitive(primitive);
}

}  // namespace engine
