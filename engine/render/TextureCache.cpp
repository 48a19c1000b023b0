/*
 * Turns asset paths into GL textures and remembers the outcome of each load, failures included.
 * Find looks in textures_ first, then either generates a .json asset or decodes an image file, and
 * hands the pixels to Upload. Get wraps Find and swaps a 0 for the white pixel made by the
 * constructor, while Exists looks at the disk without loading. Construction and loading call GL,
 * so a context must be current.
 */
#include "engine/render/TextureCache.h"

#include <stb/stb_image.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/GlProgram.h"
#include "engine/render/ProceduralTexture.h"

namespace engine {

TextureCache::TextureCache() {
  const unsigned char pixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // The default minifying filter reads mipmaps; this texture has a single level and would be
  // incomplete with it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
  if (!GlProgram::ContextAlive()) return;
  for (auto& [path, id] : textures_)
    if (id) glDeleteTextures(1, &id);
  glDeleteTextures(1, &white_);
}

namespace {
// An empty result means refused. Parts are compared whole, so `a/../b.png` is refused although it
// would stay inside, while `a..b.png` passes.
std::filesystem::path FullPath(const std::string& assetPath) {
  std::filesystem::path p(assetPath);
  // Authored paths stay inside the assets folder.
  for (auto& part : p)
    if (part == "..") return {};
  if (p.is_absolute()) return {};
  return Engine::Current().System<AssetDatabase>().FullPath(assetPath);
}
}  // namespace

bool TextureCache::Exists(const std::string& assetPath) {
  auto full = FullPath(assetPath);
  std::error_code ec;
  return !full.empty() && std::filesystem::is_regular_file(full, ec);
}

GLuint TextureCache::Find(const std::string& assetPath) {
  if (assetPath.empty()) return 0;
  // A path that failed is found here too, as 0, so it is neither retried nor logged again.
  auto it = textures_.find(assetPath);
  if (it != textures_.end()) return it->second;
  GLuint id = 0;
  if (assetPath.ends_with(".json")) {
    try {
      auto& assets = Engine::Current().System<AssetDatabase>();
      const ProceduralTexture::Image image = assets.Load<ProceduralTexture>(assetPath)->Generate();
      id = Upload(image.width, image.height, image.rgba.data());
    } catch (const LoadError& e) {
      Log::Warning(std::string(e.what()) + "; drawn plain");
    }
    textures_.emplace(assetPath, id);
    return id;
  }
  int w = 0, h = 0, channels = 0;
  auto full = FullPath(assetPath);
  // Images are stored top row first; GL wants the bottom row first.
  stbi_set_flip_vertically_on_load(1);
  // Four channels are asked for whatever the file holds, to match the GL_RGBA upload; `channels`
  // receives the file's own count.
  unsigned char* pixels =
      full.empty() ? nullptr : stbi_load(full.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    Log::Warning("texture " + assetPath + ": cannot be read (" +
                 (full.empty() ? std::string("outside the assets folder") : stbi_failure_reason()) +
                 "); drawn plain");
  } else {
    id = Upload(w, h, pixels);
    stbi_image_free(pixels);
  }
  textures_.emplace(assetPath, id);
  return id;
}

// Leaves the new texture bound on the active unit, so a caller in the middle of drawing has to
// bind its own again.
GLuint TextureCache::Upload(int width, int height, const unsigned char* rgba) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

GLuint TextureCache::Get(const std::string& assetPath) {
  GLuint id = Find(assetPath);
  return id ? id : white_;
}

}  // namespace engine
