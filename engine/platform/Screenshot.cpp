/*
 * Reads the window's back buffer through GL functions looked up at run time and turns the rows
 * over, since GL starts at the bottom and the image at the top. Save runs Capture and passes the
 * pixels to stb as a PNG; between the two, an empty `rgba` is the sign of failure.
 */
#include "engine/platform/Screenshot.h"

#include <SDL2/SDL.h>

#include <algorithm>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The few GL calls needed, found through SDL so that this layer does not link GL itself.
constexpr unsigned kFramebuffer = 0x8D40, kBack = 0x0405, kRgba = 0x1908, kUnsignedByte = 0x1401,
                   kPackAlignment = 0x0D05;
using BindFramebuffer = void (*)(unsigned, unsigned);
using ReadBuffer = void (*)(unsigned);
using PixelStorei = void (*)(unsigned, int);
using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
}  // namespace

// Alpha is left out of the comparison. An image of one pixel or none counts as a single colour,
// because the loop never runs.
bool Screenshot::Image::IsSingleColor() const {
  for (size_t i = 4; i + 3 < rgba.size(); i += 4)
    if (rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2]) return false;
  return true;
}

unsigned Screenshot::Image::Pixel(int x, int y) const {
  // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const unsigned char* p = &rgba.at((size_t(y) * size_t(width) + size_t(x)) * 4);
  return unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | unsigned(p[3]);
}

Screenshot::Image Screenshot::Capture() {
  Image image;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window || !SDL_GL_GetCurrentContext()) return image;
  auto bind = reinterpret_cast<BindFramebuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  auto readBuffer = reinterpret_cast<ReadBuffer>(SDL_GL_GetProcAddress("glReadBuffer"));
  auto store = reinterpret_cast<PixelStorei>(SDL_GL_GetProcAddress("glPixelStorei"));
  auto read = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  if (!bind || !readBuffer || !store || !read) return image;
  SDL_GL_GetDrawableSize(window, &image.width, &image.height);
  std::vector<unsigned char> bottomUp(size_t(image.width) * size_t(image.height) * 4);
  bind(kFramebuffer, 0);
  readBuffer(kBack);
  // Rows come without padding whatever alignment was set before, which the row copy below relies
  // on.
  store(kPackAlignment, 1);
  read(0, 0, image.width, image.height, kRgba, kUnsignedByte, bottomUp.data());
  image.rgba.resize(bottomUp.size());
  const size_t row = size_t(image.width) * 4;
  // With three rows, output row 0 comes from row 2 and output row 2 from row 0.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(&bottomUp[size_t(image.height - 1 - y) * row], row, &image.rgba[size_t(y) * row]);
  return image;
}

bool Screenshot::Save(const std::string& path) {
  Image image = Capture();
  if (image.rgba.empty()) {
    Log::Error("screenshot " + path + ": no frame to read (no window)");
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    Log::Error("screenshot " + path + ": cannot be written");
    return false;
  }
  return true;
}

}  // namespace engine
