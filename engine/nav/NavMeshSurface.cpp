/*
 * Ties a scene object to the engine's NavMesh system: Start asks for a mesh to exist, BuildNavMesh
 * for a new one.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "engine/nav/NavMesh.h"

namespace engine {

LR_COMPONENT(NavMeshSurface) {
  type.Method("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

NavMesh& NavMeshSurface::navMesh() const {
  return Engine::Current().System<NavMesh>();
}

void NavMeshSurface::Start() {
  navMesh().EnsureBuilt();
}

void NavMeshSurface::BuildNavMesh() {
  try {
    navMesh().BuildFromScene();
  } catch (const LoadError& e) {
    // Only LoadError stops here; other exceptions reach the caller.
    Log::Error(std::string("Navigation mesh not built: ") + e.what());
  }
}

}  // namespace engine
