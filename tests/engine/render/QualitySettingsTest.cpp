/*
 * Checks how a resolution scale turns a screen length into a pixel count.
 */
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"

namespace engine {
namespace {

TEST(QualitySettings, TheWorldsImageIsAShareOfTheScreenWithinItsLimits) {
  struct Case {
    float scale;
    int screen, expected;
  };
  // 0.75 of 721 is 540.75, rounded to 541; 0.1 is raised to 0.25, 2 lowered to 1.
  for (const Case& c : {Case{1, 1280, 1280}, Case{0.5f, 1280, 640}, Case{0.75f, 721, 541},
                        Case{0.1f, 1000, 250}, Case{2, 1000, 1000}, Case{0.5f, 1, 1}}) {
    QualitySettings quality;
    quality.resolutionScale = c.scale;
    EXPECT_EQ(quality.Scaled(c.screen), c.expected) << c.scale << " of " << c.screen;
  }
}

}  // namespace
}  // namespace engine
