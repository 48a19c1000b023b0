#include "game/bot/BotWalker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/nav/NavWorld.h"

namespace {

using engine::Vec3;

constexpr float kDt = 1 / 60.0f;
constexpr float kSpeed = 4;  // metres a second, about the survivor's run

// A body that goes where it is pushed, unless `moves` says otherwise.
struct Walk {
  navtest::NavWorld world;
  BotWalker walker;
  std::mt19937 random{1};
  Vec3 body;
  std::vector<std::string> ways;  // the ways out tried, in order
  float firstJump = -1;           // seconds into the run

  explicit Walk(Vec3 from) : body(from) {}

  template <class Moves>
  float Run(float seconds, Moves moves) {
    float t = 0;
    for (; t < seconds && !walker.arrived() && !walker.gaveUp(); t += kDt) {
      const BotWalker::Push push = walker.Steer(world.nav, body, kDt, random);
      if (push.jump) ways.push_back("jump");
      if (push.jump && firstJump < 0) firstJump = t;
      if (push.roll) ways.push_back("roll");
      body = moves(body, push.direction * kSpeed * kDt, t);
    }
    return t;
  }
};

TEST(BotWalker, FollowsTheRouteAroundAWall) {
  Walk walk(Vec3(-5, 0, 0));
  walk.walker.WalkTo(Vec3(5, 0, 0), 0.5f);
  bool throughWall = false;
  const float t = walk.Run(20, [&](Vec3 at, Vec3 step, float) {
    at += step;
    throughWall |= at.x > -1 && at.x < 1 && at.z > -4 && at.z < 4;
    return at;
  });
  EXPECT_TRUE(walk.walker.arrived()) << "at " << walk.body.x << ", " << walk.body.z;
  EXPECT_FALSE(throughWall);
  EXPECT_FALSE(walk.walker.routeIncomplete());
  EXPECT_LT(t, 8.0f);  // game seconds: some 14 m of detour at 4 m/s, without dawdling
  EXPECT_TRUE(walk.ways.empty());
}

// Held fast, or running to and fro without coming closer: every way out in turn, and the goal
// given up well before ten seconds.
TEST(BotWalker, TriesEveryWayOutThenGivesUp) {
  struct Case {
    const char* name;
    Vec3 (*moves)(Vec3 at, Vec3 step, float t);
  };
  const Case cases[] = {
      {"held fast", [](Vec3 at, Vec3, float) { return at; }},
      {"to and fro", [](Vec3, Vec3, float t) { return Vec3(-5, 0, int(t) % 2 ? -6.0f : -8.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walk walk(Vec3(-5, 0, -7));
    walk.walker.WalkTo(Vec3(5, 0, 7), 0.5f);
    const float t = walk.Run(30, c.moves);
    EXPECT_TRUE(walk.walker.gaveUp());
    EXPECT_LT(t, 10.0f);
    EXPECT_EQ(walk.ways, (std::vector<std::string>{"jump", "roll"}));
    EXPECT_FALSE(walk.walker.lastStuck().empty());
  }
}

// Near the goal, then set back at the start (a respawn): the walk goes on from there rather
// than counting the way back as no progress.
TEST(BotWalker, WalksOnAfterBeingSetBack) {
  Walk walk(Vec3(-8, 0, -8));
  walk.walker.WalkTo(Vec3(8, 0, 8), 0.5f);
  bool setBack = false;
  walk.Run(30, [&](Vec3 at, Vec3 step, float) {
    at += step;
    if (!setBack && glm::distance(at, Vec3(8, 0, 8)) < 2) {
      setBack = true;
      return Vec3(-8, 0, -8);
    }
    return at;
  });
  EXPECT_TRUE(setBack);
  EXPECT_TRUE(walk.walker.arrived());
  EXPECT_TRUE(walk.ways.empty());
}

TEST(BotWalker, AGoalOnTopOfTheWallIsNotReachedBeneathIt) {
  Walk walk(Vec3(-5, 0, 0));
  walk.walker.WalkTo(Vec3(0, 2, 0), 0.5f);
  walk.Run(0.5f, [](Vec3 at, Vec3 step, float) { return at + step; });
  EXPECT_TRUE(walk.walker.routeIncomplete());

  Walk beneath(Vec3(1.2f, 0, 0));
  beneath.walker.WalkTo(Vec3(0.8f, 2, 0), 0.5f);
  beneath.Run(0.2f, [](Vec3 at, Vec3, float) { return at; });
  EXPECT_FALSE(beneath.walker.arrived());
}

// A goal on a low roof beyond the mesh's end (the shed's): at the foot of the wall the
// survivor jumps at once rather than after the stuck watch; one too high for a jump is left
// to the ways out.
TEST(BotWalker, JumpsUpToAGoalJustAboveFromItsFoot) {
  struct Case {
    float height;
    bool jumpsAtOnce;
  };
  for (const Case c : {Case{0.9f, true}, Case{1.5f, true}, Case{3.0f, false}}) {
    SCOPED_TRACE(c.height);
    Walk walk(Vec3(-5, 0, 0));
    walk.walker.WalkTo(Vec3(0, c.height, 0), 0.5f);
    // Blocked by the wall: it stands at its foot from 1 s on.
    walk.Run(6, [](Vec3 at, Vec3 step, float) {
      at += step;
      at.x = std::min(at.x, -1.0f);
      return at;
    });
    ASSERT_FALSE(walk.ways.empty());
    EXPECT_EQ(walk.firstJump < 1.5f, c.jumpsAtOnce) << "first jump at " << walk.firstJump << " s";
  }
}

}  // namespace
