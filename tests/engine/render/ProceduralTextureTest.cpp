/*
 * Checks generated textures in two ways. The parameterized tests make a small image of each
 * pattern and compare pixels, for repeatability by seed and for edges that join when the image is
 * tiled. The loading test goes through the AssetDatabase instead, first with the shipped textures
 * and then with broken files whose errors must name the field.
 */
#include <algorithm>
#include <cmath>

#include "RenderWorld.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/ProceduralTexture.h"

namespace engine {
namespace {

// How different two columns (or rows) of pixels are, on average.
float Difference(const ProceduralTexture::Image& image, int a, int b, bool columns) {
  // Both directions loop over the width, which relies on the image being square. Alpha is left out
  // of the sum.
  float sum = 0;
  for (int i = 0; i < image.width; ++i) {
    const Color p = columns ? image.At(a, i) : image.At(i, a);
    const Color q = columns ? image.At(b, i) : image.At(i, b);
    sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  }
  return sum / float(image.width);
}

class Patterns : public testing::TestWithParam<TexturePattern> {
 protected:
  // The settings have to suit every pattern: 8 rows are even, as Brick demands, and 4 columns stay
  // below a quarter of 64.
  ProceduralTexture::Image Texture(int seed) const {
    ProceduralTexture t;
    t.pattern = GetParam();
    t.size = 64;
    t.seed = seed;
    t.rows = 8;
    t.columns = 4;
    return t.Generate();
  }
};

TEST_P(Patterns, AreTheSameForTheSameSeedOnly) {
  const auto a = Texture(3), b = Texture(3), c = Texture(4);
  // Four values are stored for each pixel.
  ASSERT_EQ(a.rgba.size(), 64u * 64u * 4u);
  EXPECT_EQ(a.rgba, b.rgba);
  EXPECT_NE(a.rgba, c.rgba);
}

TEST_P(Patterns, TileWithoutASeam) {
  // Across the edge, from the last column into the first, the image changes no more than it
  // does anywhere inside: the edge is no seam of its own.
  const auto image = Texture(9);
  const int last = image.width - 1;
  for (bool columns : {true, false}) {
    float inside = 0;
    // The largest step between neighbours inside sets the limit, since patterns with hard lines,
    // such as brick joints, also change sharply there. The wrap from last to 0 may exceed it by 5
    // percent plus 0.01.
    for (int i = 0; i < last; ++i) inside = std::max(inside, Difference(image, i, i + 1, columns));
    EXPECT_LE(Difference(image, last, 0, columns), inside * 1.05f + 0.01f)
        << (columns ? "columns" : "rows");
  }
}

INSTANTIATE_TEST_SUITE_P(Textures, Patterns,
                         testing::Values(TexturePattern::Grass, TexturePattern::Asphalt,
                                         TexturePattern::Brick, TexturePattern::Concrete,
                                         TexturePattern::Roof, TexturePattern::Wood,
                                         TexturePattern::Metal),
                         [](const auto& test) { return EnumName(test.param); });

using ProceduralTextureLoading = RenderWorld;

TEST_F(ProceduralTextureLoading, ShippedTexturesLoadAndBrokenOnesNameTheField) {
  // Every texture of the material library loads, fit for a phone.
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  auto& db = engine.System<AssetDatabase>();
  for (const char* name : {"ground", "road", "brick", "concrete", "roof", "wood", "metal"}) {
    auto* t = db.Load<ProceduralTexture>(std::string("textures/") + name + ".json");
    EXPECT_GE(t->size, 256) << name;
    EXPECT_LE(t->size, 512) << name;
  }

  // Back to the fixture's own directory, so that the broken files written below are the ones
  // loaded.
  engine.assetsDirectory = assets.string();
  struct Case {
    const char* json;
    const char* message;
  };
  // 300 lies between the powers 256 and 512; 7 courses are odd; and a quarter of 16 is 4, so 5
  // columns are one too many.
  const Case cases[] = {
      {R"({"type": "ProceduralTexture", "size": 300})",
       "at /size: expected a power of two from 16 to 1024 pixels, found 300"},
      {R"({"type": "ProceduralTexture", "pattern": "Brick", "rows": 7})",
       "at /rows: expected an even number of brick courses, found 7"},
      {R"({"type": "ProceduralTexture", "size": 16, "columns": 5})",
       "at /columns: expected from 1 to a quarter of the size, found 5"},
      {R"({"type": "ProceduralTexture", "pattern": "Marble"})", "unknown name 'Marble'"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets a path of its own, bad0, bad1 and so on, so no earlier load can answer for
    // it.
    const std::string path = "textures/bad" + std::to_string(n++) + ".json";
    Write(path, c.json);
    try {
      db.Load<ProceduralTexture>(path);
      ADD_FAILURE() << "loaded " << c.json;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
