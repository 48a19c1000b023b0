#pragma once
// A texture made by code from a few numbers, so the world's surfaces need no image files:
//
//   {"type": "ProceduralTexture", "pattern": "Brick", "size": 256, "seed": 7,
//    "color": [0.55, 0.27, 0.2, 1], "secondColor": [0.72, 0.7, 0.66, 1],
//    "rows": 16, "columns": 4, "variation": 0.15}
//
// Patterns: Grass (the ground: grass with patches of `secondColor` earth), Asphalt (roads),
// Brick (`rows` courses of `columns` bricks in `secondColor` mortar), Concrete (`rows` x
// `columns` cast panels), Roof (gravel on `rows` strips of tar sheet), Wood (`rows` planks),
// Metal (`columns` ribs of corrugated sheet, `secondColor` rust). Every pattern tiles: its
// right edge runs on into its left, its top into its bottom. The same numbers give the same
// pixels on every machine.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace engine {

enum class TexturePattern { Grass, Asphalt, Brick, Concrete, Roof, Wood, Metal };

class ProceduralTexture : public Asset {
 public:
  static constexpr int kMinSize = 16;
  static constexpr int kMaxSize = 1024;

  TexturePattern pattern = TexturePattern::Concrete;
  int size = 256;  // pixels along each side, a power of two
  int seed = 1;
  Color color{0.6f, 0.6f, 0.6f, 1.0f};
  Color secondColor{0.3f, 0.3f, 0.3f, 1.0f};
  int rows = 4;
  int columns = 4;
  float variation = 0.1f;  // how far single bricks, planks and specks stray from the colour

  // RGBA, 8 bits a channel, bottom row first as GL reads it.
  struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Color At(int x, int y) const;
  };
  Image Generate() const;

  // Checks the size and counts, naming the faulty field.
  void OnLoaded(LoadContext& ctx) override;
};

}  // namespace engine
