#pragma once
// A TrueType font baked into a GL texture (stb_truetype), for the user interface's texts. The
// file is DejaVuSans as fontconfig finds it (in the browser, as the web build packs it) unless
// a path is given.

#include <string>
#include <vector>

#include "engine/render/Gl.h"

#include "engine/core/Math.h"

namespace engine {

class Font {
 public:
  // Throws std::runtime_error naming the file when there is no usable font.
  explicit Font(const std::string& path = "");
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A quad of one glyph: pixel corners (y up) and texture corners.
  struct Glyph {
    Vec2 min, max;
    Vec2 uvMin, uvMax;
  };
  // Lays `text` (UTF-8) out on a baseline starting at `origin`, `pixelSize` high.
  std::vector<Glyph> Layout(const std::string& text, Vec2 origin, float pixelSize) const;
  float Measure(const std::string& text, float pixelSize) const;
  float ascent(float pixelSize) const { return ascent_ * pixelSize / kBakedSize; }
  float descent(float pixelSize) const { return descent_ * pixelSize / kBakedSize; }
  GLuint texture() const { return texture_; }
  const std::string& path() const { return path_; }

  // The DejaVuSans file fontconfig knows of (the packed one in the browser); empty when there
  // is none.
  static std::string FindDefault();

 private:
  static constexpr float kBakedSize = 48.0f;
  static constexpr int kAtlas = 1024;
  static constexpr int kFirst = 32, kCount = 224;  // Latin-1 from the space on

  std::string path_;
  std::vector<unsigned char> baked_;  // stbtt_bakedchar records
  float ascent_ = 0, descent_ = 0;
  GLuint texture_ = 0;
};

}  // namespace engine
