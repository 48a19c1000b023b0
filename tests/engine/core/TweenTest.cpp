// Tweens: a pop-up grows, a door slides, a panel fades, each on the frames a player sees.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "support/Stepping.h"

using namespace engine;

namespace {

// Runs tweens on whole engine frames and reads the target's values back between them. Frames are
// counted at 60 to the second, so a tween of 0.5 seconds ends on its 30th frame. Starting a tween
// registers it with the engine, and the frames then move it on until it completes, is killed or
// loses its target.
constexpr float kFrame = 1 / 60.f;

class Tweens : public testing::Test {
 protected:
  void Frames(int n) { support::StepFrames(engine, n); }
  Engine engine;
  GameObject& notice = engine.scene().CreateObject("Notice");
  Transform& t = notice.transform();
};

struct EaseCase {
  Ease ease;
  float t;
  float value;
};

class Easings : public testing::TestWithParam<EaseCase> {};

TEST_P(Easings, FollowTheirCurves) {
  EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().t), GetParam().value, 1e-5f);
}

// Worked by hand, OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InBack at 0.5 is 2.70158 * 0.125 -
// 1.70158 * 0.25 = -0.0876975.
INSTANTIATE_TEST_SUITE_P(
    Tweens, Easings,
    testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                    EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 1, 1},
                    // Back easings overshoot by 1.70158: below 0 going in, above 1 coming out.
                    EaseCase{Ease::InBack, 0.5f, -0.0876975f},
                    EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InBack, 1, 1},
                    EaseCase{Ease::OutBack, 0, 0}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                    EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::OutBounce, 1, 1}));

TEST_F(Tweens, EaseOutQuadByDefaultAndEndExactlyOnTheTarget) {
  t.SetLocalScale(Vec3(0));
  int completed = 0;
  Tween::Scale(t, Vec3(2), 1).OnComplete([&] { ++completed; });
  Frames(30);
  EXPECT_NEAR(t.localScale().x, 2 * 0.75f, 1e-3f);
  // This makes 59 of the 60 frames, one short of the end, so completion must not have come yet.
  Frames(29);
  EXPECT_EQ(completed, 0);
  Frames(1);
  // Compared exactly: the last frame has to write the target itself, not a value that rounding
  // left close to it.
  EXPECT_EQ(t.localScale(), Vec3(2));
  EXPECT_EQ(completed, 1);
  Frames(10);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(Tweens, APopUpFromZeroIsZeroAtOnceAndOvershootsWithBackOut) {
  t.SetLocalScale(Vec3(1));
  // The target equals the present scale, so without From there would be nothing to see. From
  // writes the start value at once, before any frame runs, so the full size is never shown first.
  Tween::Scale(t, Vec3(1), 0.5f).From(Vec3(0)).SetEase(Ease::OutBack);
  EXPECT_EQ(t.localScale(), Vec3(0));
  float largest = 0;
  for (int i = 0; i < 30; ++i) {
    engine.Frame(kFrame);
    largest = std::max(largest, t.localScale().x);
  }
  // The OutBack curve peaks at about 1.1, some 58 percent of the way through, and one of the 30
  // frames falls close to it.
  EXPECT_GT(largest, 1.09f);
  EXPECT_EQ(t.localScale(), Vec3(1));
}

TEST_F(Tweens, ADelayHoldsTheStartAndTheStartValueIsReadWhenItBegins) {
  Tween::MoveY(t, 10, 0.5f).Delay(0.5f).SetEase(Ease::Linear);
  Frames(15);
  // The start is read at frame 30, when the delay ends, so the tween runs from 4 to 10 and is at 7
  // halfway. MoveY leaves x alone, so the 1 set here stays.
  t.SetLocalPosition(Vec3(1, 4, 0));  // moved while the tween waits
  Frames(15);
  EXPECT_NEAR(t.localPosition().y, 4, 1e-3f);
  Frames(15);
  EXPECT_NEAR(t.localPosition().y, 7, 0.05f);
  EXPECT_FLOAT_EQ(t.localPosition().x, 1);
  Frames(15);
  EXPECT_FLOAT_EQ(t.localPosition().y, 10);
}

TEST_F(Tweens, PausedGameHoldsScaledTweensButNotUnscaledOnes) {
  GameObject& panel = engine.scene().CreateObject("Panel");
  Tween::MoveX(t, 1, 0.5f);
  Tween::MoveX(panel.transform(), 1, 0.5f).Unscaled();
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(t.position().x, 0);
  EXPECT_FLOAT_EQ(panel.transform().position().x, 1);
}

TEST_F(Tweens, KillingByTargetLeavesItWhereItStands) {
  bool completed = false;
  Tween::Move(t, Vec3(0, 0, 10), 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Frames(30);
  Tween::Kill(t);
  Frames(60);
  EXPECT_NEAR(t.position().z, 5, 0.01f);
  EXPECT_FALSE(completed);
}

TEST_F(Tweens, ADestroyedTargetEndsItsTweens) {
  GameObject& doomed = engine.scene().CreateObject("Doomed");
  bool completed = false;
  Tween::Scale(doomed.transform(), Vec3(3), 0.5f).OnComplete([&] { completed = true; });
  Tween::Scale(t, Vec3(3), 0.5f);
  Frames(5);
  Destroy(doomed);
  // One frame is enough for the destroyed object's tween to go, leaving the one on `t`.
  Frames(1);
  EXPECT_EQ(engine.tweens().activeCount(), 1u);
  Frames(30);
  EXPECT_FALSE(completed);
  EXPECT_EQ(t.localScale(), Vec3(3));
}

TEST_F(Tweens, OnCompleteMayStartTheNextTween) {
  Tween::Scale(t, Vec3(2), 0.25f).OnComplete([&] {
    Tween::Scale(t, Vec3(0), 0.25f).SetEase(Ease::InBack).OnComplete([&] {
      notice.SetActive(false);
    });
  });
  // Two tweens of 15 frames each, with one frame to spare for the hand-over. The second is started
  // from inside the first one's callback, on the same target.
  Frames(31);
  EXPECT_EQ(t.localScale(), Vec3(0));
  EXPECT_FALSE(notice.activeSelf());
}

TEST_F(Tweens, ColoursAndValuesThroughGetterAndSetter) {
  struct Panel : Component {
    Color color{1, 1, 1, 1};
    float fill = 0;
  };
  Panel* panel = notice.AddComponent<Panel>();
  Tween::Color(
      *panel, [panel] { return panel->color; }, [panel](const Vec4& c) { panel->color = c; },
      Color(1, 0, 0, 0), 0.5f)
      .SetEase(Ease::Linear);
  // Starts from 0.5 instead of the 0 the getter would give, so halfway to 1 is 0.75.
  Tween::Value(
      *panel, [panel] { return panel->fill; }, [panel](float f) { panel->fill = f; }, 1, 0.5f)
      .From(0.5f)
      .SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(panel->color.g, 0.5f, 0.02f);
  EXPECT_NEAR(panel->color.a, 0.5f, 0.02f);
  EXPECT_NEAR(panel->fill, 0.75f, 0.02f);
  Frames(15);
  EXPECT_EQ(panel->color, Color(1, 0, 0, 0));
  EXPECT_FLOAT_EQ(panel->fill, 1);
}

TEST_F(Tweens, AZeroDurationJumpsOnTheNextFrame) {
  // With no duration the value still waits for the next frame, then goes straight to the target.
  Tween::ScaleX(t, 4, 0);
  EXPECT_FLOAT_EQ(t.localScale().x, 1);
  Frames(1);
  EXPECT_FLOAT_EQ(t.localScale().x, 4);
}

}  // namespace
