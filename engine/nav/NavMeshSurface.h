#pragma once
// The scene's navigation mesh as an object in the scene, for components that refer to it: the
// mesh is built (or loaded from the cache) before the scene's first frame.

#include "engine/core/Component.h"

namespace engine {

class NavMesh;

class NavMeshSurface : public Component {
 public:
  NavMesh& navMesh() const;
  // Builds again from the scene's static colliders as they are now.
  void BuildNavMesh();

  void Start() override;
};

}  // namespace engine
