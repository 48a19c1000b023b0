#pragma once
// Reads back the frame just drawn (the window's back buffer, before SwapBuffers) and writes
// it as a PNG.

#include <string>
#include <vector>

namespace engine {

class Screenshot {
 public:
  struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // top row first
    bool IsSingleColor() const;
    // The pixel at (x, y) from the top left, as 0xRRGGBBAA.
    unsigned Pixel(int x, int y) const;
  };
  // Needs the window's GL context to be current; an empty image without one.
  static Image Capture();
  // Returns false, with a log line naming the path, when the file cannot be written.
  static bool Save(const std::string& path);
};

}  // namespace engine
