// The spawners of the shipped world through a shortened day: more zombies walk at night, and
// at daybreak the extra ones go.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameManager.h"
#include "game/enemies/DynamicSpawner.h"
#include "game/enemies/Spawner.h"
#include "game/world/SkyCycle.h"
#include "support/Stepping.h"

namespace {

using namespace engine;

struct Census {
  int kept = 0;       // by the spawners
  int dayLimits = 0;  // of the spawners that keep any
};

Census Count(Engine& engine) {
  Census c;
  for (Spawner* s : engine.scene().FindObjectsOfType<Spawner>()) {
    c.kept += s->transform().childCount();
    if (s->transform().childCount() > 0) c.dayLimits += s->maxDayCount;
  }
  for (DynamicSpawner* s : engine.scene().FindObjectsOfType<DynamicSpawner>()) {
    c.kept += static_cast<int>(s->zombies.size());
    c.dayLimits += s->maxDayCount;
  }
  return c;
}

TEST(WorldSpawners, MoreZombiesWalkAtNightAndTheExtraOnesGoAtDaybreak) {
  Engine engine;
  engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
  LoadScene(engine, "scenes/world.json");
  SkyCycle& sky = *engine.scene().FindObjectOfType<SkyCycle>();
  // A day of 72 s: from the morning start, night falls at 30.6 s and ends at 63 s.
  sky.secondsPerMinute = 0.05f;

  support::StepToTime(engine, 25);
  ASSERT_FALSE(GameManager::instance->isNight);
  const Census day = Count(engine);
  EXPECT_GT(day.kept, 0);
  EXPECT_LE(day.kept, day.dayLimits);

  support::StepToTime(engine, 60);
  ASSERT_TRUE(GameManager::instance->isNight);
  const Census night = Count(engine);
  EXPECT_GT(night.kept, day.kept + 4) << "day " << day.kept << ", night " << night.kept;

  support::StepToTime(engine, 66);
  ASSERT_FALSE(GameManager::instance->isNight);
  const Census morning = Count(engine);
  EXPECT_LE(morning.kept, morning.dayLimits) << "morning " << morning.kept;
}

}  // namespace
