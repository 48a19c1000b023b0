/*
 * Computes a tileable RGBA image from a handful of fields. Generate walks the pixels and calls the
 * lambda of the chosen pattern, which mixes the two colours by layers of hashed noise. Tiling
 * rests on noise lattices that wrap around and on whole numbers of rows and columns, and
 * repeatability on Hash taking nothing but integers and the seed. OnLoaded checks the size and
 * counts that Generate divides by, so fields set in code instead of loaded must keep to the same
 * ranges.
 */
#include "engine/render/ProceduralTexture.h"

#include <cmath>
#include <string>

namespace engine {

LR_ENUM(TexturePattern, {"Grass", TexturePattern::Grass}, {"Asphalt", TexturePattern::Asphalt},
        {"Brick", TexturePattern::Brick}, {"Concrete", TexturePattern::Concrete},
        {"Roof", TexturePattern::Roof}, {"Wood", TexturePattern::Wood},
        {"Metal", TexturePattern::Metal});

LR_ASSET(ProceduralTexture) {
  type.Field("pattern", &ProceduralTexture::pattern);
  type.Field("size", &ProceduralTexture::size);
  type.Field("seed", &ProceduralTexture::seed);
  type.Field("color", &ProceduralTexture::color);
  type.Field("secondColor", &ProceduralTexture::secondColor);
  type.Field("rows", &ProceduralTexture::rows);
  type.Field("columns", &ProceduralTexture::columns);
  type.Field("variation", &ProceduralTexture::variation);
}

namespace {

constexpr float kTau = 6.2831853f;

// C++ gives % the sign of the left operand, so -1 % 4 is -1 and is moved up to 3.
int Wrap(int i, int period) {
  const int m = i % period;
  return m < 0 ? m + period : m;
}

// A number in [0, 1) from integer coordinates: the same everywhere, unlike std::hash.
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps on overflow by definition, where the same products in int would be
  // undefined.
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ uint32_t(seed) * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and stays
  // below 1.
  return float(h & 0xffffffu) / float(0x1000000u);
}

// Eases 0..1 with zero slope at both ends, which hides the lattice lines in Noise.
float Smooth(float t) {
  return t * t * (3 - 2 * t);
}

// Value noise over a lattice that repeats every `px` by `py` cells across the tile, so the
// tile's edges meet.
float Noise(float u, float v, int px, int py, int seed) {
  const float x = u * float(px), y = v * float(py);
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  const float fx = Smooth(x - float(ix)), fy = Smooth(y - float(iy));
  // In the last cell, ix = px - 1, the right-hand neighbour wraps to column 0, the value the next
  // tile starts with.
  auto at = [&](int dx, int dy) { return Hash(Wrap(ix + dx, px), Wrap(iy + dy, py), seed); };
  return Lerp(Lerp(at(0, 0), at(1, 0), fx), Lerp(at(0, 1), at(1, 1), fx), fy);
}

// Octaves of noise, each twice as fine and half as strong; about 0..1.
float Fbm(float u, float v, int period, int octaves, int seed) {
  float sum = 0, amplitude = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    // The period doubles as a whole number, so the finer octaves tile as well: a period of 4 with
    // three octaves uses 4, 8 and 16 cells. The seed changes too, or the octaves would repeat one
    // another's values.
    sum += amplitude * Noise(u, v, period << o, period << o, seed + o * 101);
    total += amplitude;
    amplitude *= 0.5f;
  }
  // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by that brings the sum back to the
  // range of one octave.
  return sum / total;
}

// 0 up to a, 1 from b on; a and b must differ. With 0.6 and 0.78, an x of 0.69 gives 0.5.
float SmoothStep(float a, float b, float x) {
  return Smooth(Clamp01((x - a) / (b - a)));
}

Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}

struct Pixel {
  int x, y;    // in pixels
  float u, v;  // across the tile, 0..1
};

}  // namespace

ProceduralTexture::Image ProceduralTexture::Generate() const {
  // Alpha is dropped here; the image is written opaque.
  const Vec3 first(color), second(secondColor);
  const float n = float(size);
  auto grass = [&](const Pixel& p) {
    const float body = Fbm(p.u, p.v, 8, 4, seed);
    const float patch = Fbm(p.u, p.v, 3, 3, seed + 1);
    const Vec3 green = first * (0.78f + 0.44f * body);
    const Vec3 earth = second * (0.8f + 0.4f * Fbm(p.u, p.v, 16, 2, seed + 2));
    // Earth shows where the patch noise passes 0.6 and reaches its full 85 percent at 0.78.
    const Vec3 c = Mix(green, earth, SmoothStep(0.6f, 0.78f, patch) * 0.85f);
    return c * (1 + variation * (2 * Hash(p.x, p.y, seed + 3) - 1));
  };
  auto asphalt = [&](const Pixel& p) {
    const float grain = Hash(p.x, p.y, seed);
    Vec3 c = first * (0.85f + 0.3f * Fbm(p.u, p.v, 4, 4, seed + 1));
    c *= 1 + variation * (2 * grain - 1);
    c *= 1 - 0.3f * SmoothStep(0.62f, 0.8f, Fbm(p.u, p.v, 2, 3, seed + 2));  // old oil
    return grain > 0.975f ? Mix(c, second, 0.6f) : c;
  };
  auto brick = [&](const Pixel& p) {
    const float r = p.v * float(rows);
    const int row = int(std::floor(r));
    const float along = p.u * float(columns) + (row % 2 ? 0.5f : 0.0f);
    // Wrapping gives the two halves of a brick cut by the tile's edge one tint: with 4 columns, a
    // shifted row ends at 4.5, and column 4 becomes 0, where it began.
    const int column = Wrap(int(std::floor(along)), columns);
    const float fx = along - std::floor(along), fy = r - float(row);
    // Distance to the brick's edge, in tile units.
    const float edge =
        std::min(std::min(fx, 1 - fx) / float(columns), std::min(fy, 1 - fy) / float(rows));
    // Measured in tile units so that joints are equally wide both ways. With 16 rows at 256 pixels
    // this is about 1.1 pixels on each side of an edge.
    const float mortar = 0.07f / float(rows);
    if (edge < mortar) return second * (0.85f + 0.3f * Hash(p.x, p.y, seed + 1));
    const Vec3 tint = first * (1 + variation * (2 * Hash(column, row, seed) - 1));
    const float worn = 0.88f + 0.24f * Fbm(p.u, p.v, 16, 3, seed + 2);
    const float rounded = 0.82f + 0.18f * SmoothStep(mortar, mortar * 2.5f, edge);
    return tint * worn * rounded;
  };
  auto concrete = [&](const Pixel& p) {
    Vec3 c = first * (0.88f + 0.24f * Fbm(p.u, p.v, 4, 5, seed));
    c *= 1 - 0.18f * SmoothStep(0.55f, 0.8f, Fbm(p.u, p.v, 2, 3, seed + 1));
    if (Hash(p.x, p.y, seed + 2) > 0.985f) c *= 0.7f;  // pores
    const float panelW = n / float(columns), panelH = n / float(rows);
    const float sx = std::fmod(float(p.x), panelW), sy = std::fmod(float(p.y), panelH);
    // Joints are the first two pixels of a panel: 256 pixels in 4 columns puts them at x = 0 and
    // 1, 64 and 65, and so on.
    if (sx < 1.5f || sy < 1.5f) c = Mix(c, second, 0.75f);
    return c;
  };
  auto roof = [&](const Pixel& p) {
    // Halving the pixel coordinates gives blocks of 2 x 2 pixels one hash, so a stone is two
    // pixels wide.
    const float stone = Hash(p.x / 2, p.y / 2, seed);
    Vec3 c = first * (0.75f + 0.5f * stone) * (0.9f + 0.2f * Fbm(p.u, p.v, 8, 3, seed + 1));
    if (stone > 0.92f) c = Mix(c, second, 0.5f);
    const float sheet = std::fmod(float(p.y), n / float(rows));
    if (sheet < 3) c *= sheet < 1.5f ? 0.6f : 1.25f;  // the lap of the next sheet
    return c;
  };
  auto wood = [&](const Pixel& p) {
    const float r = p.v * float(rows);
    const int plank = Wrap(int(std::floor(r)), rows);
    const float fy = r - std::floor(r);
    const float tone = Hash(plank, 0, seed);
    const Vec3 tint = first * (1 + variation * (2 * tone - 1));
    const float warp = Fbm(p.u, p.v, 4, 3, seed + 1) * 3;
    const float grain = 0.5f + 0.5f * std::sin((fy * 7 + warp + tone * 10) * kTau);
    // Cubing thins the dark lines: a grain of 0.5 mixes in 0.125 of the 0.4, while a grain of 1
    // takes it whole.
    Vec3 c = Mix(tint, second, 0.4f * grain * grain * grain);
    // One butt joint per plank, shifted by the plank's own hash so that neighbours do not line up.
    const float joint = std::fmod(p.u + Hash(plank, 1, seed), 1.0f) * n;
    if (fy < 0.05f || fy > 0.95f || joint < 1.5f) c = second * 0.55f;
    return c;
  };
  auto metal = [&](const Pixel& p) {
    const float rib = 0.5f + 0.5f * std::cos(p.u * float(columns) * kTau);
    // Many cells across and four down stretch the noise into upright streaks: at 256 pixels a cell
    // is 4 wide and 64 tall.
    const float brushed = Noise(p.u, p.v, size / 4, 4, seed);
    Vec3 c = first * (0.68f + 0.45f * rib) * (0.92f + 0.16f * brushed);
    const float rust = Fbm(p.u, p.v, 3, 4, seed + 1);
    return Mix(c, second * (0.8f + 0.4f * Hash(p.x, p.y, seed + 2)),
               SmoothStep(0.6f, 0.72f, rust) * 0.85f);
  };

  Image image;
  image.width = image.height = size;
  image.rgba.resize(size_t(size) * size_t(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples at pixel centres, which spaces the last pixel of a tile and the first of the next
      // like any other pair.
      const Pixel p{x, y, (float(x) + 0.5f) / n, (float(y) + 0.5f) / n};
      Vec3 c;
      switch (pattern) {
        case TexturePattern::Grass:
          c = grass(p);
          break;
        case TexturePattern::Asphalt:
          c = asphalt(p);
          break;
        case TexturePattern::Brick:
          c = brick(p);
          break;
        case TexturePattern::Concrete:
          c = concrete(p);
          break;
        case TexturePattern::Roof:
          c = roof(p);
          break;
        case TexturePattern::Wood:
          c = wood(p);
          break;
        case TexturePattern::Metal:
          c = metal(p);
          break;
      }
      uint8_t* out = &image.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
      // Tints can pass 1, and without the clamp the byte would wrap round to a dark value.
      for (int k = 0; k < 3; ++k) out[k] = uint8_t(std::lround(Clamp01(c[k]) * 255));
      out[3] = 255;
    }
  return image;
}

Color ProceduralTexture::Image::At(int x, int y) const {
  const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void ProceduralTexture::OnLoaded(LoadContext& ctx) {
  // A power of two shares no bit with the number below it: 256 & 255 is 0, but 200 & 199 is 192.
  if (size < kMinSize || size > kMaxSize || (size & (size - 1)) != 0) {
    ctx.SetPointer("/size");
    ctx.Fail("expected a power of two from 16 to 1024 pixels, found " + std::to_string(size));
  }
  // A quarter of the size leaves a row or column at least four pixels, room for its joints.
  for (auto [count, field] : {std::pair{rows, "rows"}, {columns, "columns"}})
    if (count < 1 || count > size / 4) {
      ctx.SetPointer(std::string("/") + field);
      ctx.Fail("expected from 1 to a quarter of the size, found " + std::to_string(count));
    }
  // Every other course is shifted by half a brick: an odd count would not meet itself.
  if (pattern == TexturePattern::Brick && rows % 2 != 0) {
    ctx.SetPointer("/rows");
    ctx.Fail("expected an even number of brick courses, found " + std::to_string(rows));
  }
}

}  // namespace engine
