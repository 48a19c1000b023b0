#pragma once
// The bot's legs: a route over the navigation mesh to a goal, followed corner by corner with
// the joystick, and what a player does when the survivor stops getting anywhere: jump, roll,
// step aside, and at last give the goal up so that the brain picks another. A goal on a low
// roof beyond the mesh's end is jumped up to from its foot.
//
//   walker.WalkTo(zombie, 1.5f);
//   const BotWalker::Push push = walker.Steer(navMesh, player.position(), dt, random);
//   // push.direction is a flat world direction (zero when arrived); push.jump, push.roll

#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class NavMesh;
}

class BotWalker {
 public:
  struct Push {
    engine::Vec3 direction{0.0f};  // flat, unit length or zero
    bool jump = false;
    bool roll = false;
    bool up = false;  // the jump is for a goal above its foot, not a way out
  };

  // Seconds without a metre of progress before the first way out is tried, and between them.
  static constexpr float kStuckSeconds = 2;

  // Distance on the ground plan, heights aside.
  static float FlatDistance(const engine::Vec3& a, const engine::Vec3& b);

  // Heads for `goal`, arriving within `radius` (flat distance). A goal that moved little keeps
  // the route found for it.
  void WalkTo(const engine::Vec3& goal, float radius);
  void Stop();

  // This frame's push toward the goal from `position`.
  Push Steer(engine::NavMesh& mesh, const engine::Vec3& position, float dt, std::mt19937& random);

  bool walking() const { return walking_; }
  bool arrived() const { return arrived_; }
  // The mesh has no way to the goal: the route ends short of it (a roof, a fenced yard).
  bool routeIncomplete() const { return incomplete_; }
  // Every way out was tried without a metre of progress: the goal is given up.
  bool gaveUp() const { return gaveUp_; }
  const engine::Vec3& goal() const { return goal_; }
  // Seconds the survivor has moved less than a metre while walking.
  float stillSeconds() const { return stillSeconds_; }
  // What the last stuck moment was, for the log.
  const std::string& lastStuck() const { return lastStuck_; }

 private:
  void Plan(engine::NavMesh& mesh, const engine::Vec3& position);
  engine::Vec3 NextCorner(const engine::Vec3& position);
  float RouteLeft(const engine::Vec3& position) const;
  void WatchProgress(const engine::Vec3& position, float dt, std::mt19937& random, Push& push);

  engine::Vec3 goal_{0.0f};
  float radius_ = 1;
  bool walking_ = false;
  bool arrived_ = false;
  bool incomplete_ = false;
  bool gaveUp_ = false;
  std::vector<engine::Vec3> corners_;
  size_t corner_ = 0;
  float sincePlan_ = 0;

  engine::Vec3 last_{0.0f};    // where the survivor stood the frame before
  engine::Vec3 anchor_{0.0f};  // where the survivor stood when progress was last made
  float stillSeconds_ = 0;
  float bestLeft_ = 1e9f;   // the shortest route left to the goal so far
  float sinceCloser_ = 0;   // seconds since it last shrank by a metre
  int tries_ = 0;           // ways out tried since the last progress
  float asideSeconds_ = 0;  // left of a sidestep
  float untilJumpUp_ = 0;
  engine::Vec3 aside_{0.0f};
  std::string lastStuck_;
};
