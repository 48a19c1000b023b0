#pragma once
// What the bot knows of the town: a grid of square cells over the ground, each visited once
// the survivor has walked through it, or found out of reach. Exploring heads for an unvisited
// cell near the survivor, a few picked from at random so that seeds play differently.

#include <map>
#include <optional>
#include <random>
#include <utility>

#include "engine/core/Math.h"

namespace engine {
class NavMesh;
}

class BotMap {
 public:
  static constexpr float kCell = 8;      // metres on a side
  static constexpr int kHalfCells = 12;  // the grid reaches this many cells from the origin

  // The survivor stands here: its cell is visited.
  void Visit(const engine::Vec3& position);
  // The walk to this cell's goal came to nothing.
  void GiveUp(const engine::Vec3& goal);
  // A point on the ground of an unvisited cell near `position`, or none when all are done.
  std::optional<engine::Vec3> NextGoal(engine::NavMesh& mesh, const engine::Vec3& position,
                                       std::mt19937& random);
  int visitedCount() const;

 private:
  enum class Cell { Unknown, Visited, OutOfReach };
  using Key = std::pair<int, int>;
  static Key KeyOf(const engine::Vec3& position);

  std::map<Key, Cell> cells_;
  std::map<Key, engine::Vec3> ground_;  // the mesh point found for a cell
};
