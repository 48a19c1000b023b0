#include "game/bot/BotWalker.h"

#include <cstdio>

#include "engine/nav/NavMesh.h"

using engine::Vec3;

namespace {

constexpr float kCornerReached = 0.35f;  // metres: close enough to turn for the next corner
constexpr float kReplanSeconds = 2;      // a chased goal moves; so does the survivor, pushed
constexpr float kProgress = 1;           // metres that count as getting somewhere
constexpr float kThrown = 3;             // metres in one frame: not a step
constexpr float kAstraySeconds = 2.25f;  // moving all along, without coming a metre closer
// A jump lifts the survivor some 2 m; below 0.4 m it steps up on its own.
constexpr float kStepUp = 0.4f;
constexpr float kJumpUp = 1.8f;
constexpr float kJumpReach = 3.5f;    // flat metres from the goal where the jump starts
constexpr float kJumpSeconds = 1.5f;  // a jump that fell short is tried again after landing

Vec3 FlatDirection(const Vec3& from, const Vec3& to) {
  Vec3 d(to.x - from.x, 0, to.z - from.z);
  return engine::Normalize(d);
}

}  // namespace

float BotWalker::FlatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

void BotWalker::WalkTo(const Vec3& goal, float radius) {
  radius_ = radius;
  if (walking_ && glm::distance(goal, goal_) < 1) return;
  // A new goal starts afresh; the stuck watch goes on, since the survivor has not moved.
  goal_ = goal;
  bestLeft_ = 1e9f;
  sinceCloser_ = 0;
  walking_ = true;
  arrived_ = false;
  gaveUp_ = false;
  corners_.clear();
}

void BotWalker::Stop() {
  walking_ = false;
  corners_.clear();
  stillSeconds_ = 0;
  tries_ = 0;
  asideSeconds_ = 0;
}

BotWalker::Push BotWalker::Steer(engine::NavMesh& mesh, const Vec3& position, float dt,
                                 std::mt19937& random) {
  Push push;
  if (!walking_ || gaveUp_) return push;
  // A goal up on a ledge or a balcony is not reached by standing beneath it.
  arrived_ = FlatDistance(position, goal_) <= radius_ && std::abs(position.y - goal_.y) < 1.5f;
  if (arrived_) {
    // Pushed off the goal later, the walk back starts a fresh progress watch.
    stillSeconds_ = 0;
    bestLeft_ = 1e9f;
    sinceCloser_ = 0;
    anchor_ = position;
    return push;
  }
  // Set back at the start (a respawn) or thrown by a blast: the way so far counts for nothing.
  if (glm::distance(position, last_) > kThrown) {
    corners_.clear();
    bestLeft_ = 1e9f;
    tries_ = 0;
  }
  last_ = position;
  sincePlan_ += dt;
  if (corners_.empty() || sincePlan_ >= kReplanSeconds) Plan(mesh, position);
  push.direction = FlatDirection(position, NextCorner(position));
  // At the end of a route that stops short (below a roof), push on toward the goal: running
  // into the wall climbs it.
  if (incomplete_ && corner_ >= corners_.size()) {
    push.direction = FlatDirection(position, goal_);
    const float up = goal_.y - position.y;
    untilJumpUp_ -= dt;
    if (up > kStepUp && up < kJumpUp && FlatDistance(position, goal_) < kJumpReach &&
        untilJumpUp_ <= 0) {
      push.jump = push.up = true;
      untilJumpUp_ = kJumpSeconds;
      return push;
    }
  }
  WatchProgress(position, dt, random, push);
  return push;
}

void BotWalker::Plan(engine::NavMesh& mesh, const Vec3& position) {
  sincePlan_ = 0;
  const engine::NavPath path = mesh.FindPath(position, goal_);
  corners_ = path.corners;
  // The mesh's end nearest a goal on a crate or a roof is the ground beside it.
  incomplete_ = !path.complete || corners_.empty() ||
                glm::distance(corners_.back(), goal_) > kCornerReached + 0.5f;
  // Off the mesh (on a roof, mid-climb) the goal itself is the only corner.
  if (corners_.empty()) corners_.push_back(goal_);
  corner_ = 0;
}

Vec3 BotWalker::NextCorner(const Vec3& position) {
  while (corner_ + 1 < corners_.size() &&
         FlatDistance(position, corners_[corner_]) < kCornerReached)
    ++corner_;
  if (corner_ + 1 == corners_.size() && FlatDistance(position, corners_[corner_]) < 0.3f)
    corner_ = corners_.size();
  return corner_ < corners_.size() ? corners_[corner_] : goal_;
}

// Metres along the route from `position` to its end.
float BotWalker::RouteLeft(const Vec3& position) const {
  if (corner_ >= corners_.size()) return FlatDistance(position, goal_);
  float left = FlatDistance(position, corners_[corner_]);
  for (size_t i = corner_ + 1; i < corners_.size(); ++i)
    left += FlatDistance(corners_[i - 1], corners_[i]);
  return left;
}

// Still for kStuckSeconds: jump, then roll, then a sidestep, then give the goal up.
void BotWalker::WatchProgress(const Vec3& position, float dt, std::mt19937& random, Push& push) {
  if (asideSeconds_ > 0) {
    asideSeconds_ -= dt;
    push.direction = aside_;
  }
  // Walking to and fro on the way gets nowhere too: the route left must shrink.
  const float left = RouteLeft(position);
  if (left < bestLeft_ - kProgress) {
    bestLeft_ = left;
    sinceCloser_ = 0;
    tries_ = 0;
  }
  sinceCloser_ += dt;
  if (glm::distance(position, anchor_) >= kProgress) {
    anchor_ = position;
    stillSeconds_ = 0;
  } else {
    stillSeconds_ += dt;
  }
  const bool still = stillSeconds_ >= kStuckSeconds * float(tries_ + 1);
  const bool astray = sinceCloser_ >= kAstraySeconds;
  if (!still && !astray) return;
  sinceCloser_ = 0;

  char where[200];
  std::snprintf(
      where, sizeof where,
      "%s at (%.1f, %.1f, %.1f) heading for (%.1f, %.1f, %.1f), %.0f m left (best %.0f)%s",
      still ? "still" : "no closer", position.x, position.y, position.z, goal_.x, goal_.y, goal_.z,
      left, bestLeft_, incomplete_ ? ", no complete route" : "");
  lastStuck_ = where;
  switch (tries_++) {
    case 0:
      push.jump = true;
      break;
    case 1:
      push.roll = true;
      break;
    case 2: {
      // Off to one side for a second, then the route again from there.
      const float side = std::uniform_int_distribution<int>(0, 1)(random) ? 1.0f : -1.0f;
      aside_ = Vec3(push.direction.z * side, 0, -push.direction.x * side);
      if (aside_ == Vec3(0.0f)) aside_ = Vec3(side, 0, 0);
      asideSeconds_ = 1;
      corners_.clear();
      break;
    }
    default:
      gaveUp_ = true;
      push.direction = Vec3(0.0f);
      stillSeconds_ = 0;
      tries_ = 0;
      break;
  }
}
