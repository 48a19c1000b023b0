#pragma once
// What the bare crowd yardsticks take from a loaded world: its navigation mesh, built as the
// game builds it, and the common zombie's agent size and run speed.

#include <string>

#include "DetourCrowdChase.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSettings.h"
#include "game/enemies/DefaultZombie.h"

namespace bench {

// The mesh of the world as it stands: the one shipped with the game when it fits, else built.
// False, with the reason in `error`, when the mesh cannot be built.
inline bool BuildWorldNavMesh(engine::Engine& engine, engine::NavMeshData& data,
                              std::string& error) {
  const engine::NavMeshSettings settings =
      engine::NavMeshSettings::FromSceneSettings(engine.scene().settings, "scenes/world.json");
  const engine::NavGeometry geometry = engine::NavGeometry::FromScene(engine.scene());
  const std::string shipped = engine.assetsDirectory + "/nav/world.navmesh";
  const uint64_t key = engine::NavMeshBuilder::Key(geometry, settings);
  if (engine::NavMeshCache::Load(shipped, key, data, error) == engine::NavMeshCache::Result::Loaded)
    return true;
  return engine::NavMeshBuilder::Build(geometry, settings, data, error);
}

inline CrowdAgentSize CommonZombieAgent(engine::Engine& engine) {
  engine::GameObject& kind = engine.System<engine::AssetDatabase>().LoadTemplate("zombie_common");
  const engine::NavMeshAgent& agent = *kind.GetComponent<engine::NavMeshAgent>();
  const DefaultZombie& behaviour = *kind.GetComponent<DefaultZombie>();
  return {agent.radius, agent.height, agent.acceleration, behaviour.runSpeed};
}

}  // namespace bench
