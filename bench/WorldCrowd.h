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
#include "engine/nav/NavMeshSettings.h"
#include "game/enemies/DefaultZombie.h"

namespace bench {

// False, with the reason in `error`, when the mesh cannot be built.
inline bool BuildWorldNavMesh(engine::Engine& engine, engine::NavMeshData& data,
                              std::string& error) {
  const engine::NavMeshSettings settings =
      engine::NavMeshSettings::FromSceneSettings(engine.scene().settings, "scenes/world.json");
  return engine::NavMeshBuilder::Build(engine::NavGeometry::FromScene(engine.scene()), settings,
                                       data, error);
}

inline CrowdAgentSize CommonZombieAgent(engine::Engine& engine) {
  engine::GameObject& kind = engine.System<engine::AssetDatabase>().LoadTemplate("zombie_common");
  const engine::NavMeshAgent& agent = *kind.GetComponent<engine::NavMeshAgent>();
  const DefaultZombie& behaviour = *kind.GetComponent<DefaultZombie>();
  return {agent.radius, agent.height, agent.acceleration, behaviour.runSpeed};
}

}  // namespace bench
