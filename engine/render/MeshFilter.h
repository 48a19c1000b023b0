#pragma once
// The mesh an object is drawn with: a generated primitive or a static mesh asset.

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  PrimitiveType primitive = PrimitiveType::None;
  Mesh* mesh = nullptr;  // wins over `primitive` when set

  // The mesh to draw; nullptr when there is none.
  const Mesh* GetMesh() const;
};

}  // namespace engine
