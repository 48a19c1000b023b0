/*
 * Remembers cells by grid key and picks exploring goals from those still undecided. NextGoal asks
 * the nav mesh about them nearest first, stops at three reachable points and draws one with the
 * caller's generator. Visit, GiveUp and failed mesh checks mark cells so that later searches skip
 * them.
 */
#include "game/bot/BotMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/nav/NavMesh.h"

using engine::Vec3;

BotMap::Key BotMap::KeyOf(const Vec3& position) {
  // Floor keeps cells equal in size across the origin: x = -3 gives -0.375 and so cell -1, where a
  // plain cast would give 0.
  return {int(std::floor(position.x / kCell)), int(std::floor(position.z / kCell))};
}

void BotMap::Visit(const Vec3& position) {
  cells_[KeyOf(position)] = Cell::Visited;
}

void BotMap::GiveUp(const Vec3& goal) {
  // A cell not seen before is inserted as Unknown here, then marked; one already walked stays
  // Visited.
  Cell& cell = cells_[KeyOf(goal)];
  if (cell == Cell::Unknown) cell = Cell::OutOfReach;
}

int BotMap::visitedCount() const {
  return int(std::count_if(cells_.begin(), cells_.end(),
                           [](const auto& c) { return c.second == Cell::Visited; }));
}

std::optional<Vec3> BotMap::NextGoal(engine::NavMesh& mesh, const Vec3& position,
                                     std::mt19937& random) {
  struct Candidate {
    float distance;
    Key key;
  };
  std::vector<Candidate> candidates;
  for (int x = -kHalfCells; x < kHalfCells; ++x)
    for (int z = -kHalfCells; z < kHalfCells; ++z) {
      const Key key{x, z};
      auto it = cells_.find(key);
      if (it != cells_.end() && it->second != Cell::Unknown) continue;
      const Vec3 centre((float(x) + 0.5f) * kCell, position.y, (float(z) + 0.5f) * kCell);
      candidates.push_back({glm::distance(centre, position), key});
    }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    // Equal distances are ordered by key, so the same seed meets the same candidates.
    return a.distance < b.distance || (a.distance == b.distance && a.key < b.key);
  });

  // Of the nearest cells the mesh reaches, one of the first three.
  std::vector<Vec3> reachable;
  for (const Candidate& c : candidates) {
    if (reachable.size() == 3) break;
    auto ground = ground_.find(c.key);
    if (ground == ground_.end()) {
      const Vec3 centre((float(c.key.first) + 0.5f) * kCell, 0,
                        (float(c.key.second) + 0.5f) * kCell);
      const std::optional<Vec3> onMesh = mesh.SamplePosition(centre, kCell / 2);
      // Ground only: roofs are climbed for a reason, not to look around.
      if (!onMesh || onMesh->y > 1.0f || !mesh.FindPath(position, *onMesh).complete) {
        // NextGoal does not try this cell again, though Visit can still overwrite the mark.
        cells_[c.key] = Cell::OutOfReach;
        continue;
      }
      ground = ground_.emplace(c.key, *onMesh).first;
    }
    reachable.push_back(ground->second);
  }
  if (reachable.empty()) return std::nullopt;
  // The range is inclusive, hence the minus one; the empty case has already returned.
  return reachable[std::uniform_int_distribution<size_t>(0, reachable.size() - 1)(random)];
}
