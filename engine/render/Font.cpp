/*
 * Bakes one range of a TrueType font's characters into a single-channel texture and lays out text
 * as quads that sample it. The constructor does the reading, baking and upload, and needs a
 * current GL context. Layout and Measure then work from the baked metrics alone, scaling from
 * kBakedSize to the size asked for. Both decode UTF-8 through NextCodePoint and replace characters
 * outside the range with '?', so that measured and drawn text agree on their characters.
 */
#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/render/GlProgram.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// The browser has no fonts of its own to offer: the web build packs DejaVuSans here.
std::string Font::FindDefault() {
  return "/fonts/DejaVuSans.ttf";
}
#else
std::string Font::FindDefault() {
  std::string found;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVuSans"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // Fontconfig answers with the closest font it has, so the match may be another family than the
  // one named.
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      found = reinterpret_cast<const char*>(file);
    // The file name belongs to the match, so it had to be copied into `found` before this.
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}
#endif

Font::Font(const std::string& path) : path_(path.empty() ? FindDefault() : path) {
  if (path_.empty()) throw std::runtime_error("no font: fontconfig knows no DejaVuSans");
  std::ifstream in(path_, std::ios::binary);
  std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
  // A missing file also ends up here, as its stream yields no bytes.
  if (file.empty()) throw std::runtime_error("font " + path_ + ": cannot be read");
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)))
    throw std::runtime_error("font " + path_ + ": not a TrueType font");
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
  ascent_ = ascent * scale;
  descent_ = descent * scale;

  std::vector<unsigned char> pixels(kAtlas * kAtlas);
  baked_.resize(sizeof(stbtt_bakedchar) * kCount);
  auto* chars = reinterpret_cast<stbtt_bakedchar*>(baked_.data());
  if (stbtt_BakeFontBitmap(file.data(), 0, kBakedSize, pixels.data(), kAtlas, kAtlas, kFirst,
                           kCount, chars) == 0)
    throw std::runtime_error("font " + path_ + ": glyphs do not fit the atlas");

  // The checks that throw come before this line, as the destructor would not run to free the
  // texture after a throw.
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are one byte per pixel and tightly packed; GL's default expects them padded to 4 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  // GL's default filter wants mipmaps, and without them the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Font::~Font() {
  // A font may outlive the GL context, and then there is no texture left to delete.
  if (texture_ && GlProgram::ContextAlive()) glDeleteTextures(1, &texture_);
}

namespace {
// The next code point of UTF-8 text; '?' for a broken sequence.
int NextCodePoint(const std::string& s, size_t& i) {
  unsigned char c = s[i++];
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return '?';
  // Longer sequences keep fewer bits of the first byte. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
  int cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so C3 41 reads as '?' followed by 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}
}  // namespace

std::vector<Font::Glyph> Font::Layout(const std::string& text, Vec2 origin, float pixelSize) const {
  std::vector<Glyph> out;
  const auto* chars = reinterpret_cast<const stbtt_bakedchar*>(baked_.data());
  const float k = pixelSize / kBakedSize;
  float x = 0, y = 0;  // in baked pixels, y down as stb lays them
  for (size_t i = 0; i < text.size();) {
    int cp = NextCodePoint(text, i);
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    stbtt_aligned_quad q;
    // This also advances x, so a space skipped below still leaves its gap. With k = 0.5 and a
    // baseline at 100, a glyph from y0 = -20 to y1 = 2 spans 99 to 110.
    stbtt_GetBakedQuad(chars, kAtlas, kAtlas, cp - kFirst, &x, &y, &q, 1);
    if (q.x1 <= q.x0) continue;  // a space
    // Flip to y up around the baseline; the atlas's first row is the texture's bottom row.
    out.push_back({{origin.x + q.x0 * k, origin.y - q.y1 * k},
                   {origin.x + q.x1 * k, origin.y - q.y0 * k},
                   {q.s0, q.t1},
                   {q.s1, q.t0}});
  }
  return out;
}

float Font::Measure(const std::string& text, float pixelSize) const {
  const auto* chars = reinterpret_cast<const stbtt_bakedchar*>(baked_.data());
  float x = 0;
  for (size_t i = 0; i < text.size();) {
    int cp = NextCodePoint(text, i);
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    x += chars[cp - kFirst].xadvance;
  }
  return x * pixelSize / kBakedSize;
}

}  // namespace engine
