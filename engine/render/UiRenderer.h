#pragma once
// Draws the user interface over the 3D image: every active canvas's Images (a sprite from
// assets/icons/<sprite>.png when there is one, else a plain rectangle) and Texts, back to front
// as the layout lists them, clipped by their masks; then the off-screen markers and the toast
// showing, if any.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/GlProgram.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

struct UiGraphic;

class UiRenderer {
 public:
  // `fontPath` empty: DejaVuSans through fontconfig.
  UiRenderer(TextureCache& textures, const std::string& fontPath);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Returns the number of draw calls it issued.
  int Draw(Scene& scene, int width, int height);
  bool hasFont() const { return font_ != nullptr; }
  const Font* font() const { return font_.get(); }

 private:
  struct Vertex {
    Vec2 position, uv;
    Color color;
  };
  void Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color);
  void AddText(const UiGraphic& g);
  void AddLines(const std::string& text, const Rect& rect, float px, const Color& color,
                TextAlign alignment);
  void AddMarkers(int width, int height);
  void AddToast(int width, int height);
  // A picture's square turned by `angle` radians about its centre.
  void TurnedQuad(Vec2 center, float side, float angle, const Color& color);
  GLuint Sprite(const std::string& name);
  void Flush(GLuint texture, bool fontMask);

  TextureCache& textures_;
  std::unique_ptr<Font> font_;
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  int calls_ = 0;
};

}  // namespace engine
