// Damage numbers as a player sees them: the amount, the drift away from the zombie, the growth,
// the fade in the second half of their life, and their end.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/combat/DamageIndicator.h"

namespace {

using namespace engine;

class DamageIndicatorTest : public testing::Test {
 protected:
  void SetUp() override {
    engine.assetsDirectory = std::string(LR_SOURCE_DIR) + "/assets";
    GameObject& camera = engine.scene().CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();
    camera.transform().SetPosition({0, 1, -10});
  }

  // A number as a hit zombie makes it: cloned from the template and handed the amount.
  DamageIndicator& Show(float damage, const Vec3& at = {0, 1.1f, 0}) {
    GameObject& source = engine.System<AssetDatabase>().LoadTemplate("damage_number");
    GameObject& o = engine.scene().Instantiate(source, at, Identity());
    auto* number = o.GetComponent<DamageIndicator>();
    number->SetDamageText(damage);
    return *number;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f);
  }

  Engine engine;
};

TEST_F(DamageIndicatorTest, ShowsTheAmountInItsShortestForm) {
  const std::pair<float, const char*> cases[] = {{3, "3"},   {2.5f, "2.5"},   {0.1f, "0.1"},
                                                 {12, "12"}, {1.25f, "1.25"}, {-1, "-1"}};
  for (auto& [damage, shown] : cases) EXPECT_EQ(Show(damage).text->text, shown) << damage;
}

TEST_F(DamageIndicatorTest, DriftsGrowsFadesAndGoes) {
  DamageIndicator& number = Show(3);
  Ref<GameObject> alive = &number.gameObject();
  const Color full = number.text->color;
  Frames(1);
  EXPECT_EQ(number.iniPos, Vec3(0, 1.1f, 0));
  const Vec3 drift = number.targetPos - number.iniPos;
  EXPECT_FLOAT_EQ(drift.z, 0);  // in the world's x-y plane
  EXPECT_GE(glm::length(drift), 2 * std::sqrt(2.0f) - 1e-4f);
  EXPECT_LE(glm::length(drift), 3 * std::sqrt(2.0f) + 1e-4f);

  Frames(16);  // just under 0.3 s old: still solid
  EXPECT_NEAR(number.timer, 17 / 60.f, 1e-4f);
  EXPECT_EQ(number.text->color, full);
  const float s = std::sin(number.timer / 0.6f);
  EXPECT_NEAR(number.transform().localScale().x, s, 1e-4f);
  EXPECT_LT(Distance(number.transform().position(), number.iniPos + drift * s), 1e-4f);

  Frames(10);  // fading from 0.3 s on
  EXPECT_LT(number.text->color.a, full.a);
  EXPECT_GT(number.text->color.a, 0);

  Frames(8);  // about 0.6 s: as far and as big as it gets
  ASSERT_TRUE(alive);
  EXPECT_NEAR(number.transform().localScale().x, std::sin(1.0f), 0.02f);
  EXPECT_NEAR(glm::length(number.transform().position() - number.iniPos),
              glm::length(drift) * std::sin(number.timer / 0.6f), 1e-3f);
  EXPECT_LT(number.text->color.a, 0.1f);
  Frames(2);
  EXPECT_FALSE(alive);
}

TEST_F(DamageIndicatorTest, FacesAwayFromTheCameraSoThatItReadsFromThere) {
  DamageIndicator& number = Show(1, {0, 1, 0});
  Frames(1);
  EXPECT_LT(Distance(number.transform().forward(), {0, 0, 1}), 1e-4f);
}

TEST_F(DamageIndicatorTest, SeveralHitsInOneFrameDriftTheirOwnWays) {
  std::vector<DamageIndicator*> numbers;
  for (int i = 0; i < 4; ++i) numbers.push_back(&Show(1));
  Frames(1);
  for (size_t i = 0; i < numbers.size(); ++i)
    for (size_t j = i + 1; j < numbers.size(); ++j)
      EXPECT_GT(Distance(numbers[i]->targetPos, numbers[j]->targetPos), 1e-3f);
}

}  // namespace
