#pragma once
// GL textures made from image files (PNG, JPEG... through stb_image) or from a
// ProceduralTexture asset (a path ending in .json), made once each and mipmapped. One that is
// missing or unreadable is logged once and drawn as plain white.

#include <string>
#include <unordered_map>

#include "engine/render/Gl.h"

namespace engine {

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of a file below the assets folder; 0 when it cannot be read.
  GLuint Find(const std::string& assetPath);
  // As Find, but white instead of 0.
  GLuint Get(const std::string& assetPath);
  GLuint white() const { return white_; }
  bool Exists(const std::string& assetPath);

 private:
  static GLuint Upload(int width, int height, const unsigned char* rgba);

  GLuint white_ = 0;
  std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace engine
