// Colour gradients: blended between keys, held beyond them, read from authored lists.

#include <gtest/gtest.h>

#include "engine/render/Gradient.h"

namespace engine {
namespace {

TEST(GradientTest, BlendsBetweenKeysAndHoldsBeyondThem) {
  // Authored out of order: the keys are sorted by time.
  const Gradient g(
      {{1.0f, Color(0, 0, 1, 1)}, {0.2f, Color(1, 0, 0, 1)}, {0.6f, Color(0, 1, 0, 1)}});
  // Times before the first key or after the last take that key's colour. 0.4 is halfway from red
  // at 0.2 to green at 0.6, so half of each; 0.9 is three quarters of the way from 0.6 to 1, so
  // 0.25 green and 0.75 blue.
  struct Case {
    float time;
    Color expected;
  } cases[] = {{-1, {1, 0, 0, 1}},         {0, {1, 0, 0, 1}},    {0.2f, {1, 0, 0, 1}},
               {0.4f, {0.5f, 0.5f, 0, 1}}, {0.6f, {0, 1, 0, 1}}, {0.9f, {0, 0.25f, 0.75f, 1}},
               {1, {0, 0, 1, 1}},          {2, {0, 0, 1, 1}}};
  for (const Case& c : cases) {
    const Color got = g.Evaluate(c.time);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << c.time;
  }
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color(1.0f)) << "no keys: white";
  EXPECT_TRUE(Gradient().empty());
}

TEST(GradientTest, ReadsAListOfKeysAndNamesAKeyOutsideTheDay) {
  LoadContext ctx;
  ctx.file = "sky.json";
  Gradient g;
  Codec<Gradient>::Read(g, Json::parse(R"([{"time": 0.5, "color": [1, 1, 1, 1]},
                                           {"time": 0, "color": [0, 0, 0, 1]}])"),
                        ctx);
  ASSERT_EQ(g.keys().size(), 2u);
  // The key authored second comes first after reading, and 0.25 lies halfway between black at 0
  // and white at 0.5.
  EXPECT_FLOAT_EQ(g.keys()[0].time, 0);
  EXPECT_NEAR(g.Evaluate(0.25f).r, 0.5f, 1e-5f);

  try {
    // Only the second key is out of range, so the path in the error has index 1. Reading into the
    // gradient that is already filled shows whether a failure disturbs it.
    Codec<Gradient>::Read(g, Json::parse(R"([{"time": 0}, {"time": 1.5}])"), ctx);
    FAIL() << "a key at 1.5 was read";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("sky.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("/1/time"), std::string::npos) << e.what();
  }
  EXPECT_EQ(g.keys().size(), 2u) << "a bad list changes nothing";
}

}  // namespace
}  // namespace engine
