/*
 * Start walks the child terrain's painted trees, clones a template for each, then sets the
 * terrain's tree distance to 0. If a terrain or the templates are absent it returns before that,
 * so the painted trees stay drawn.
 */
#include "game/world/TreeGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/terrain/Terrain.h"

LR_COMPONENT(TreeGenerator) {
  type.Field("createOnStart", &TreeGenerator::createOnStart);
  type.Field("trees", &TreeGenerator::trees);
  type.Field("minSize", &TreeGenerator::minSize);
  type.Field("maxSize", &TreeGenerator::maxSize);
  type.Field("seed", &TreeGenerator::seed);
}

void TreeGenerator::Start() {
  if (!createOnStart) return;
  engine::Terrain* terrain = gameObject().GetComponentInChildren<engine::Terrain>();
  engine::Terrain* active = engine::Terrain::activeTerrain();
  if (!terrain || !active || trees.empty()) return;
  const engine::Vec3 origin = active->transform().position();
  engine::RandomSource own{uint32_t(seed)};
  // The draws for a tree run in a fixed order, template, size, turn; another order would grow
  // another forest from the same seed.
  auto range = [&](auto a, auto b) { return seed ? own.Range(a, b) : engine::Random::Range(a, b); };
  for (const engine::TreeInstance& painted : terrain->treeInstances) {
    const engine::GameObject* kind = trees[range(0, int(trees.size()))].Get();
    if (!kind) continue;
    // Painted positions are fractions of the terrain's size: 0.25 on one 400 wide lies 100 from
    // the origin.
    const engine::Vec3 at = painted.position * terrain->size + origin;
    engine::GameObject& tree = engine::Instantiate(*kind, at, engine::Identity(), &transform());
    tree.transform().SetLocalScale(engine::Vec3(range(minSize, maxSize)));
    tree.transform().SetRotation(engine::AngleAxis(range(-360.0f, 360.0f), engine::vec3::up));
  }
  terrain->treeDistance = 0;
}
