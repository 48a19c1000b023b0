// The rig's upper body follows an aim constraint on its object for as long as it is there.

#include <gtest/gtest.h>

#include "engine/anim/MultiAimConstraint.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/CharacterRig.h"

namespace engine {
namespace {

TEST(CharacterRig, TurnsTowardAnAimAddedLaterAndStopsWhenItGoes) {
  Engine engine;
  GameObject& body = engine.scene().CreateObject("Body");
  auto* rig = body.AddComponent<CharacterRig>();
  GameObject& target = engine.scene().CreateObject("Target");
  target.transform().SetPosition({1, 0, 1});  // 45 degrees to the right
  engine.Frame(1 / 60.f);
  EXPECT_EQ(rig->aimYaw, 0);

  auto* aim = body.AddComponent<MultiAimConstraint>();
  aim->source = &target.transform();
  engine.Frame(1 / 60.f);
  EXPECT_NEAR(rig->aimYaw, 45, 1e-3f);
  aim->weight = 0.5f;
  engine.Frame(1 / 60.f);
  EXPECT_NEAR(rig->aimYaw, 22.5f, 1e-3f);

  Destroy(*aim);
  engine.Frame(1 / 60.f);
  EXPECT_EQ(rig->aimYaw, 0);
}

}  // namespace
}  // namespace engine
