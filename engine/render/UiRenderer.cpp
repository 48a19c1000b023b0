/*
 * Gathers interface graphics as textured triangles in vertices_ and sends them to GL in batches.
 * Draw walks the laid-out graphics in order, adding quads through Quad or AddText, and calls Flush
 * whenever the texture, font mask or clip changes. Markers and the toast follow, flushing their
 * own quads. The helpers rely on the program, vertex array and blending that Draw sets up first,
 * and on vertices_ being empty when a new batch starts. Coordinates are in pixels with y pointing
 * up.
 */
#include "engine/render/UiRenderer.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/OffscreenMarkers.h"
#include "engine/platform/Toasts.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderSources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {

UiRenderer::UiRenderer(TextureCache& textures, const std::string& fontPath)
    : textures_(textures), program_("ui", shaderSources::kUiVertex, shaderSources::kUiFragment) {
  // A font that fails to load leaves font_ null and the renderer usable: images still draw, and
  // the text paths test font_ before using it.
  try {
    font_ = std::make_unique<Font>(fontPath);
  } catch (const std::exception& e) {
    Log::Error(std::string(e.what()) + "; texts are not drawn");
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array records these attribute layouts together with the buffer bound now, so Flush
  // can refill that same buffer without describing it again.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  if (!GlProgram::ContextAlive()) return;
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& color) {
  Vertex a{min, uvMin, color}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, color}, c{max, uvMax, color},
      d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  // Two triangles share the diagonal from a to c, so a quad takes six vertices and no index
  // buffer.
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

// Draws what has been gathered and empties it. An empty batch returns before the count, so it
// costs no draw call. The texture is bound here, not when quads are added, because loading another
// texture in between changes the binding.
void UiRenderer::Flush(GLuint texture, bool fontMask) {
  if (vertices_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  program_.Set("uFontMask", fontMask ? 1 : 0);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
  vertices_.clear();
  ++calls_;
}

void UiRenderer::AddText(const UiGraphic& g) {
  auto& text = *static_cast<Text*>(g.graphic);
  if (!font_ || text.text.empty()) return;
  Canvas* canvas = text.gameObject().GetComponentInParent<Canvas>();
  // Font size 20 under a root canvas factor of 1.5 gives 30 pixels. If the text's own scale is
  // half the canvas's, the step below makes that 15.
  float px = text.fontSize * (canvas ? canvas->rootCanvas().scaleFactor() : 1.0f);
  // A text grows and shrinks with its element, as a notice popping in does.
  if (canvas) {
    const float canvasScale = canvas->rootCanvas().transform().lossyScale().y;
    // Dividing by the canvas's scale leaves only the element's relative scale; the canvas's own is
    // already in scaleFactor.
    if (canvasScale != 0) px *= text.transform().lossyScale().y / canvasScale;
  }
  if (px < 0.5f) return;
  Color color = text.color;
  color.a *= g.alpha;
  AddLines(text.text, g.screenRect, px, color, text.alignment);
}

// Needs font_, which both callers check. It only adds quads; the caller flushes them with the
// font's texture.
void UiRenderer::AddLines(const std::string& text, const Rect& rect, float px, const Color& color,
                          TextAlign alignment) {
  // Lines break at newlines and, word by word, where they would leave the rectangle.
  std::vector<std::string> lines;
  std::istringstream paragraphs(text);
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    std::istringstream words(paragraph);
    std::string line;
    // Reading by words drops leading spaces and turns runs of them into one. A blank paragraph
    // yields no words but still pushes an empty line, which keeps its height.
    for (std::string word; words >> word;) {
      std::string longer = line.empty() ? word : line + " " + word;
      // A word wider than the rectangle on its own stays whole and overflows, since a line is only
      // broken when it already holds something.
      if (!line.empty() && font_->Measure(longer, px) > rect.width()) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
    }
    lines.push_back(line);
  }
  const float lineHeight = (font_->ascent(px) - font_->descent(px)) * 1.1f;
  const float blockHeight = lineHeight * float(lines.size());
  // Centres the block vertically, then steps down from its top to the first baseline. With ascent
  // 16 and descent -4 a line is 22 high; two lines around y 100 have their top at 122 and
  // baselines at 106 and 84.
  float baseline = rect.center().y + blockHeight * 0.5f - font_->ascent(px);
  for (const std::string& line : lines) {
    float width = font_->Measure(line, px);
    float x = rect.min.x;
    if (alignment == TextAlign::Center) x = rect.center().x - width * 0.5f;
    if (alignment == TextAlign::Right) x = rect.max().x - width;
    for (const Font::Glyph& glyph : font_->Layout(line, {x, baseline}, px))
      Quad(glyph.min, glyph.max, glyph.uvMin, glyph.uvMax, color);
    baseline -= lineHeight;
  }
}

GLuint UiRenderer::Sprite(const std::string& name) {
  // The existence test comes first so that a missing icon falls back to white without Find logging
  // a warning.
  const std::string path = "icons/" + name + ".png";
  return !name.empty() && textures_.Exists(path) ? textures_.Get(path) : textures_.white();
}

void UiRenderer::TurnedQuad(Vec2 center, float side, float angle, const Color& color) {
  // x is half a side along the turned horizontal and y is x turned a quarter counterclockwise.
  // Side 20 at angle 0 gives (10, 0) and (0, 10), so the corners lie 10 away on both axes.
  const Vec2 x = Vec2(std::cos(angle), std::sin(angle)) * (side * 0.5f);
  const Vec2 y(-x.y, x.x);
  Vertex a{center - x - y, {0, 0}, color}, b{center + x - y, {1, 0}, color},
      c{center + x + y, {1, 1}, color}, d{center - x + y, {0, 1}, color};
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

// Each marker of an object out of view: its icon at the screen's edge, its arrow beside it.
void UiRenderer::AddMarkers(int width, int height) {
  OffscreenMarkers* markers = Engine::Current().FindSystem<OffscreenMarkers>();
  const Camera* camera = Camera::main();
  if (!markers || !camera) return;
  auto toViewport = [camera](const Vec3& world) { return camera->WorldToViewportPoint(world); };
  for (const OffscreenMarkers::Placement& p : markers->Place(toViewport, width, height)) {
    // The arrow and icon may use different textures, so each is flushed on its own, and the icon
    // lands on top where they overlap.
    TurnedQuad(p.arrowCenter, p.size * 0.55f, p.angle, p.color);
    Flush(Sprite(p.arrow), false);
    TurnedQuad(p.center, p.size, 0, p.color);
    Flush(Sprite(p.icon), false);
  }
}

// The toast on screen, black at the bottom centre, over everything else.
void UiRenderer::AddToast(int width, int height) {
  const Toasts* toasts = Engine::Current().FindSystem<Toasts>();
  const std::string* message = toasts ? toasts->current() : nullptr;
  if (!font_ || !message) return;
  // Sizes follow the screen height: at 1000 pixels the text is 32, and the panel is 64 high with
  // its bottom edge at 80. The width adds one text size of padding on each side.
  const float px = float(height) * 0.032f;
  const Vec2 size(font_->Measure(*message, px) + px * 2, px * 2);
  const Rect panel{Vec2((float(width) - size.x) * 0.5f, float(height) * 0.08f), size};
  const std::string sprite = "icons/panel.png";
  Quad(panel.min, panel.max(), {0, 0}, {1, 1}, Color(0, 0, 0, 0.8f));
  // The panel has to be flushed before the text is added, as the two differ in texture and font
  // mask.
  Flush(textures_.Exists(sprite) ? textures_.Get(sprite) : textures_.white(), false);
  AddLines(*message, panel, px, Color(1, 1, 1, 1), TextAlign::Center);
  Flush(font_->texture(), true);
}

int UiRenderer::Draw(Scene& scene, int width, int height) {
  calls_ = 0;
  // Layout runs before the list is taken, so the rectangles and clips read below belong to this
  // frame.
  UiLayout::Update(scene);
  std::vector<UiGraphic> graphics = UiLayout::Graphics(scene);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over 1
  // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  program_.Set("uScreen", Vec2(float(width), float(height)));
  program_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);

  // Neighbours with the same texture and clip are drawn in one call.
  GLuint batchTexture = 0;
  bool batchFont = false;
  bool clipped = false;
  Rect clip;
  for (const UiGraphic& g : graphics) {
    GLuint texture = textures_.white();
    bool isFont = false;
    if (auto* image = dynamic_cast<Image*>(g.graphic)) {
      if (!image->sprite.empty()) {
        std::string path = "icons/" + image->sprite + ".png";
        if (textures_.Exists(path)) texture = textures_.Get(path);
      }
    } else if (dynamic_cast<Text*>(g.graphic)) {
      if (!font_) continue;
      texture = font_->texture();
      isFont = true;
    } else {
      continue;
    }
    if (texture != batchTexture || isFont != batchFont || g.clipped != clipped ||
        (clipped && !(g.clip == clip))) {
      // The waiting quads go out under the old texture and scissor, so this must come before
      // either changes. On the first graphic nothing is waiting and the call does nothing.
      Flush(batchTexture, batchFont);
      batchTexture = texture;
      batchFont = isFont;
      // A change of texture alone leaves the scissor as it is.
      if (g.clipped != clipped || (g.clipped && !(g.clip == clip))) {
        clipped = g.clipped;
        clip = g.clip;
        if (clipped) {
          glEnable(GL_SCISSOR_TEST);
          // GL rejects a negative scissor size, so an inverted clip becomes an empty one that
          // hides everything in it.
          glScissor(GLint(clip.min.x), GLint(clip.min.y), GLsizei(std::max(0.0f, clip.width())),
                    GLsizei(std::max(0.0f, clip.height())));
        } else {
          glDisable(GL_SCISSOR_TEST);
        }
      }
    }
    if (isFont) {
      AddText(g);
    } else {
      Color color = static_cast<Image*>(g.graphic)->color;
      color.a *= g.alpha;
      Quad(g.screenRect.min, g.screenRect.max(), {0, 0}, {1, 1}, color);
    }
  }
  Flush(batchTexture, batchFont);
  // The last graphic may have been clipped; markers and the toast must not be.
  glDisable(GL_SCISSOR_TEST);
  AddMarkers(width, height);
  AddToast(width, height);
  glBindVertexArray(0);
  return calls_;
}

}  // namespace engine
