/*
 * Checks the way from SDL events to Input and from a scene to pixels on a real window. The first
 * tests need no display: they translate events, apply them to Input and try a screenshot with no
 * frame. The OnScreen tests open a 320 x 240 window, load a scene, run one Frame and read the
 * image back with Screenshot::Capture before swapping buffers. Input counts pixels from the bottom
 * left, while captured images count rows from the top. Most expectations are positions worked out
 * from the camera and colours with a tolerance.
 */
#include <SDL2/SDL.h>

#include <stb/stb_image_write.h>

#include <cstdlib>

#include "RenderWorld.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Toasts.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// For the leak checker: the session bus connection SDL's video opens is libdbus's to keep.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer looks this function up by name, which is why it has C linkage and stands outside
  // the namespace. Each line of the string is one rule, and leaks with a matching module in their
  // stack are not reported.
  return "leak:libdbus-1.so\n";
}

namespace engine {
namespace {

TEST(WindowEvents, MouseAndFingersBecomeBottomLeftPixels) {
  using Kind = InputEvent::Kind;
  // Maps SDL's finger ids to the small numbers the game sees. The caller owns it and must pass the
  // same map each time, or a finger would lose its number between events.
  std::map<int64_t, int> fingers;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  // A window of 320 x 240 points drawn at 640 x 480 pixels.
  std::vector<InputEvent> down = Window::TranslateEvent(e, 320, 240, 640, 480, fingers);
  ASSERT_EQ(down.size(), 2u) << "the mouse's position, then its button";
  EXPECT_EQ(down[0].kind, Kind::MousePosition);
  // Points are doubled to pixels and y is turned over: (10, 20) becomes (20, 40) from the top,
  // which is 480 - 40 = 440 from the bottom.
  EXPECT_EQ(down[0].value, Vec2(20, 440));
  EXPECT_EQ(down[1].kind, Kind::MouseButton);
  EXPECT_EQ(down[1].id, 0);
  EXPECT_TRUE(down[1].down);

  e.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a finger
  EXPECT_TRUE(Window::TranslateEvent(e, 320, 240, 640, 480, fingers).empty());

  // Sends one finger event through the shared map, so the order of the calls below matters. SDL
  // gives finger positions as fractions of the window: 0.25 of 640 is 160, and 0.25 of 480 is 120
  // from the top, or 360 from the bottom. The at(0) throws if no event came, where an index would
  // read past the end.
  auto touch = [&](Uint32 type, SDL_FingerID id) {
    SDL_Event t{};
    t.type = type;
    t.tfinger.fingerId = id;
    t.tfinger.x = 0.25f;
    t.tfinger.y = 0.25f;
    std::vector<InputEvent> events = Window::TranslateEvent(t, 320, 240, 640, 480, fingers);
    EXPECT_EQ(events.size(), 1u);
    return events.at(0);
  };
  EXPECT_EQ(touch(SDL_FINGERDOWN, 9001).id, 0);
  EXPECT_EQ(touch(SDL_FINGERDOWN, 77).id, 1);
  EXPECT_EQ(touch(SDL_FINGERMOTION, 77).value, Vec2(160, 360));
  EXPECT_EQ(touch(SDL_FINGERUP, 9001).kind, Kind::TouchEnd);
  // Finger 77 still holds number 1, so the new finger gets the lowest free number and not the next
  // one up.
  EXPECT_EQ(touch(SDL_FINGERDOWN, 5).id, 0);  // the lifted finger's number is free again

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  std::vector<InputEvent> space = Window::TranslateEvent(key, 320, 240, 640, 480, fingers);
  ASSERT_EQ(space.size(), 1u);
  EXPECT_EQ(space[0].id, int(KeyCode::Space));
  // Held keys make SDL repeat the key-down event; passing repeats on would look like new presses.
  key.key.repeat = 1;
  EXPECT_TRUE(Window::TranslateEvent(key, 320, 240, 640, 480, fingers).empty());
}

TEST_F(RenderWorld, WindowEventsFeedInput) {
  Input& input = engine.System<Input>();
  using Kind = InputEvent::Kind;
  // Fields are kind, id, value and down. Applied events are read back after the next Frame, which
  // is what gives "pressed this frame" a meaning.
  input.Apply({Kind::ScreenSize, 0, {640, 480}});
  input.Apply({Kind::MousePosition, 0, {100, 200}});
  input.Apply({Kind::MouseButton, 0, {}, true});
  input.Apply({Kind::TouchBegin, 1, {500, 50}});
  input.Apply({Kind::Key, int(KeyCode::W), {}, true});
  engine.Frame(1 / 60.f);
  EXPECT_EQ(Input::screenSize(), Vec2(640, 480));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
  ASSERT_EQ(Input::touchCount(), 1);
  // GetTouch takes a place in the list of touches, not a finger's number: the single touch is at
  // place 0 and is finger 1.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  input.Apply({Kind::TouchEnd, 1});
  input.Apply({Kind::MouseButton, 0, {}, false});
  engine.Frame(1 / 60.f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // A lifted finger stays in the list for the frame after its end, so that game code can see the
  // Ended phase.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(RenderWorld, ScreenshotWithoutAWindowSaysSo) {
  // The check needs a thread with no current GL context; with one, there would be a frame to read.
  if (std::getenv("DISPLAY") && SDL_GL_GetCurrentContext()) GTEST_SKIP() << "a window is open";
  std::string path = (assets / "none.png").string();
  EXPECT_FALSE(Screenshot::Save(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(engine.log().Contains("screenshot " + path + ": no frame to read"));
}

// Counts the app going to the background and back.
class PauseProbe : public Component {
 public:
  // True for going to the background, false for coming back, in the order the calls arrived.
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// Gives each test an open window wired to the fixture's engine. A skip in SetUp keeps the test
// body from running, so the bodies can use the window without a null check.
class OnScreen : public RenderWorld {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    window = Window::Open({.title = "test", .width = 320, .height = 240, .vsync = false});
    window->ConnectInput(engine.System<Input>());
    // Put in after the window is open, since the Renderer draws into that window's context.
    engine.SetSystem(std::make_unique<Renderer>());
  }

  // A member of the derived class is destroyed before those of its base, so the window closes
  // while the base's engine and its Renderer still exist.
  std::unique_ptr<Window> window;
};

TEST_F(OnScreen, DrawsABoxAndACanvasImage) {
  ASSERT_EQ(window->width(), 320);
  ASSERT_EQ(Input::screenWidth(), 320);
  // The canvas's reference size equals the window's, so one canvas unit is one pixel and the
  // rectangles below can be checked at exact places.
  Load(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -4],
       "components": [{"type": "Camera", "backgroundColor": [0, 0, 0.3, 1]}]},
      {"name": "Sun", "rotation": [30, 0, 0], "components": [{"type": "Light", "intensity": 1}]},
      {"name": "Box", "rotation": [20, 30, 0], "components": [{"type": "MeshFilter", "primitive": "Box"},
          {"type": "MeshRenderer", "materials": [{"color": [1, 0.1, 0.1, 1]}]}]},
      {"name": "HUD", "components": [{"type": "RectTransform"},
          {"type": "Canvas", "referenceResolution": [320, 240]}],
       "children": [{"name": "Badge", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "sizeDelta": [40, 40]},
          {"type": "Image", "color": [0, 1, 0, 1]}]},
          {"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
           "sizeDelta": [120, 40]},
          {"type": "Text", "text": "x 12", "color": [1, 1, 1, 1], "fontSize": 30}]}]}]})");
  engine.Frame(1 / 60.f);
  Screenshot::Image shot = Screenshot::Capture();
  // These sizes stop the test on failure, because the fixed pixel positions below would mean
  // nothing in an image of another size.
  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 240);
  EXPECT_FALSE(shot.IsSingleColor());
  // Pixels are packed with red in the top byte, then green, then blue; the lowest byte is left
  // out.
  auto channels = [](unsigned p) { return glm::ivec3(p >> 24, (p >> 16) & 255, (p >> 8) & 255); };
  glm::ivec3 centre = channels(shot.Pixel(160, 120));
  EXPECT_GT(centre.r, 100) << "the box is red in the middle";
  EXPECT_LT(centre.g, 60);
  // The badge fills 40 x 40 from the bottom left corner, which is x 0 to 39 and rows 200 to 239 of
  // the image.
  EXPECT_EQ(channels(shot.Pixel(10, 230)), glm::ivec3(0, 255, 0)) << "the badge, bottom left";
  // 0.3 * 255 is 76.5, so rounding either way must pass.
  EXPECT_NEAR(channels(shot.Pixel(5, 5)).b, 0.3 * 255, 1.0) << "the sky, top left";
  int lit = 0;  // the label's glyphs, top right
  // The loop covers just the label's rectangle: 120 wide and 40 high in the top right corner.
  // Counting bright pixels avoids depending on the exact shape of the glyphs.
  for (int y = 0; y < 40; ++y)
    for (int x = 200; x < 320; ++x) lit += channels(shot.Pixel(x, y)).r > 200;
  EXPECT_GT(lit, 20);
  EXPECT_GE(engine.FindSystem<Renderer>()->stats().drawCalls, 1);

  std::string path = (assets / "shot.png").string();
  EXPECT_TRUE(Screenshot::Save(path));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  // OpenGL leaves the back buffer undefined after a swap, so the image was read before it.
  window->SwapBuffers();
}

TEST_F(OnScreen, BlendedPaneThenFogPassOverTheImage) {
  Load(R"({"objects": [
      {"name": "Camera", "position": [0, 0, -4],
       "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
      {"name": "Box", "components": [{"type": "MeshFilter", "primitive": "Box"},
          {"type": "MeshRenderer", "materials": [{"color": [1, 0, 0, 1]}]}]},
      {"name": "Pane", "position": [-0.8, 0, -2], "components": [{"type": "MeshFilter", "primitive": "Quad"},
          {"type": "MeshRenderer", "materials": [{"color": [0, 0, 1, 0.5], "renderMode": "Transparent"}]}]}]})");
  auto channels = [](unsigned p) { return glm::ivec3(p >> 24, (p >> 16) & 255, (p >> 8) & 255); };
  engine.Frame(1 / 60.f);
  Screenshot::Image plain = Screenshot::Capture();
  // The pane is unlit-blue at half strength over the black sky; ambient light tints it.
  glm::ivec3 pane = channels(plain.Pixel(85, 120));
  EXPECT_EQ(pane.r, 0);
  // Half alpha over black times the tint of 0.45 gives 0.5 * 0.45 * 255, about 57.
  EXPECT_NEAR(pane.b, 0.5 * 0.45 * 255, 3);
  EXPECT_EQ(channels(plain.Pixel(5, 5)), glm::ivec3(0));

  Material fog;
  fog.shader = Shader::Find("Fog");
  fog.SetColor("_FogColor", Color(1, 1, 1, 1));
  fog.SetFloat("_FogDensity", 0.05f);
  auto* camera = engine.scene().Find("Camera")->GetComponent<Camera>();
  // The pass keeps a reference to the local fog material and asks for it when a frame is drawn, so
  // the material must outlive the last Frame that uses this camera.
  camera->AddImagePass(*camera, [&] { return &fog; });
  engine.Frame(1 / 60.f);
  Screenshot::Image fogged = Screenshot::Capture();
  EXPECT_EQ(channels(fogged.Pixel(5, 5)), glm::ivec3(255)) << "the far sky is all fog";
  glm::ivec3 box = channels(fogged.Pixel(160, 120));
  glm::ivec3 bare = channels(plain.Pixel(160, 120));
  // The fog is white and adds green where the bare box has little. Red staying well above green
  // shows the box, and green above the bare value shows the fog; either check alone would also
  // pass with full or with no effect.
  EXPECT_GT(box.r, box.g + 50) << "the near box shows through";
  EXPECT_GT(box.g, bare.g) << "but a little fog is in front of it";
  window->SwapBuffers();
}

TEST_F(OnScreen, TheQualitySettingsCastShadowsAndScaleTheWorldsImage) {
  // Looking straight down on a slab lying on the ground, under a sun from straight above.
  Load(R"({"objects": [
      {"name": "Camera", "position": [0, 12, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
      {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "intensity": 1}]},
      {"name": "Ground", "scale": [20, 0.2, 20], "components": [{"type": "MeshFilter", "primitive": "Box"},
          {"type": "MeshRenderer", "materials": [{"color": [0.8, 0.8, 0.8, 1]}]}]},
      {"name": "Slab", "position": [0, 3, 0], "scale": [2, 0.2, 2], "components": [
          {"type": "MeshFilter", "primitive": "Box"},
          {"type": "MeshRenderer", "materials": [{"color": [0.8, 0.8, 0.8, 1]}]}]}]})");
  auto red = [](unsigned p) { return int(p >> 24); };
  QualitySettings& quality = QualitySettings::Main();
  // Both images come from the same scene and differ in this one setting, so a difference between
  // them is the shadows' doing.
  quality.shadows = false;
  engine.Frame(1 / 60.f);
  Screenshot::Image bare = Screenshot::Capture();
  quality.shadows = true;
  engine.Frame(1 / 60.f);
  Screenshot::Image shadowed = Screenshot::Capture();
  // From above, the shadow lies under the slab, out of sight: what shows stays as lit.
  const int ground = red(bare.Pixel(20, 120));
  // Exact equality is meant: surfaces in full light must not darken themselves through the shadow
  // map's limited precision.
  EXPECT_EQ(red(shadowed.Pixel(20, 120)), ground) << "the open ground stays lit";
  EXPECT_EQ(red(shadowed.Pixel(160, 120)), red(bare.Pixel(160, 120))) << "the slab's top too";

  // The slab's shadow, seen from the side.
  auto* camera = engine.scene().Find("Camera");
  // From straight above, the slab hides its own shadow, so the camera moves back and to the side
  // to look under it.
  camera->transform().SetLocalPosition({0, 4, -9});
  camera->transform().SetEulerAngles({25, 0, 0});
  quality.shadows = false;
  engine.Frame(1 / 60.f);
  Screenshot::Image side = Screenshot::Capture();
  quality.shadows = true;
  engine.Frame(1 / 60.f);
  Screenshot::Image sideShadowed = Screenshot::Capture();
  int darker = 0;
  // One pixel in 16 is sampled, 4800 in all. The margin of 20 steps leaves out rounding, and 40
  // darker samples stand for some 640 pixels.
  for (int y = 0; y < 240; y += 4)
    for (int x = 0; x < 320; x += 4)
      darker += red(sideShadowed.Pixel(x, y)) + 20 < red(side.Pixel(x, y));
  EXPECT_GT(darker, 40) << "the ground under the slab is in its shadow";

  quality.resolutionScale = 0.5f;
  engine.Frame(1 / 60.f);
  Screenshot::Image half = Screenshot::Capture();
  // The scale changes the size at which the world is drawn, not that of the window, so the
  // captured image keeps its 320 pixels.
  ASSERT_EQ(half.width, 320);
  // Stretching blurs, hence the wide tolerance at a spot compared with the full-size image of the
  // same view.
  EXPECT_NEAR(red(half.Pixel(160, 60)), red(sideShadowed.Pixel(160, 60)), 12)
      << "drawn smaller and stretched to the whole screen";
  window->SwapBuffers();
}

TEST_F(OnScreen, LampsPoolLightAndSkinnedBodiesStandUnderEveryAntiAliasing) {
  // Looking down on dark ground: a lamp over its left half, a red-shirted body on the right.
  Load(R"({"settings": {"lighting": {"ambientColor": [0.1, 0.1, 0.1, 1]}}, "objects": [
      {"name": "Camera", "position": [0, 10, 0], "rotation": [90, 0, 0],
       "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
      {"name": "Ground", "position": [0, -0.1, 0], "scale": [30, 0.2, 30], "components": [
          {"type": "MeshFilter", "primitive": "Box"},
          {"type": "MeshRenderer", "materials": [{"color": [0.8, 0.8, 0.8, 1]}]}]},
      {"name": "Lamp", "position": [-3, 3, 0], "components": [
          {"type": "Light", "lightType": "Point", "intensity": 3, "range": 5}]},
      {"name": "Body", "position": [3, 0, 0], "components": [
          {"type": "CharacterRig", "pose": "defeat", "normalizedTime": 1,
           "bodyColor": [1, 0, 0, 1]}]}]})");
  auto channels = [](unsigned p) { return glm::ivec3(p >> 24, (p >> 16) & 255, (p >> 8) & 255); };
  QualitySettings& quality = QualitySettings::Main();
  for (AntiAliasing aa : {AntiAliasing::Off, AntiAliasing::Fxaa, AntiAliasing::Msaa4}) {
    quality.antiAliasing = aa;
    engine.Frame(1 / 60.f);
    Screenshot::Image shot = Screenshot::Capture();
    const std::string mode = EnumName(aa);
    // From 10 up, a unit on the ground is about 20.8 pixels, so the lamp at x -3 is above column
    // 98. Row 10 in the middle column is about 5.3 units off in depth, some 6.8 from the lamp and
    // so beyond its range of 5; only the ambient light reaches it.
    const glm::ivec3 pool = channels(shot.Pixel(98, 120)), dark = channels(shot.Pixel(160, 10));
    EXPECT_GT(pool.r, dark.r + 60) << mode << ": the ground under the lamp is lit";
    EXPECT_LT(dark.r, 40) << mode;
    int shirt = 0;  // red, not grey: the lying body's clothes
    for (int y = 0; y < 240; y += 2)
      for (int x = 160; x < 320; x += 2) {
        const glm::ivec3 c = channels(shot.Pixel(x, y));
        // The grey ground has equal channels and can never pass: c is not greater than 2 * c + 10.
        // The shirt's red does, even where it is dim.
        shirt += c.r > 2 * c.g + 10;
      }
    EXPECT_GT(shirt, 10) << mode << ": the body is drawn";
  }
  // The loop ends on Msaa4, and the settings come from a shared accessor, so Fxaa is set again
  // before leaving.
  quality.antiAliasing = AntiAliasing::Fxaa;
  window->SwapBuffers();
}

TEST_F(OnScreen, AntiAliasingSoftensTheEdges) {
  // An unlit material keeps the card one flat white without a light, so grey pixels can come from
  // its edge and not from shading.
  Write("shaders/unlit.json", R"({"type": "Shader", "program": "Unlit"})");
  Load(R"({"objects": [
      {"name": "Camera", "position": [0, 0, -3],
       "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
      {"name": "Card", "rotation": [0, 0, 17], "components": [{"type": "MeshFilter", "primitive": "Quad"},
          {"type": "MeshRenderer", "materials": [{"shader": "shaders/unlit.json"}]}]}]})");
  QualitySettings& quality = QualitySettings::Main();
  // Draws the same card in the given mode and counts the pixels that are neither nearly black nor
  // nearly white. The card is turned 17 degrees so that its edges cut across the pixel grid;
  // upright edges could fall between pixels and leave little to smooth.
  auto halftones = [&](AntiAliasing aa) {
    quality.antiAliasing = aa;
    engine.Frame(1 / 60.f);
    Screenshot::Image shot = Screenshot::Capture();
    int n = 0;  // pixels between the white card and the black sky: its smoothed edge
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const int r = int(shot.Pixel(x, y) >> 24);
        n += r > 24 && r < 232;
      }
    return n;
  };
  const int hard = halftones(AntiAliasing::Off);
  // The added 20 keeps the check meaningful when the hard edge has no grey pixels at all, since
  // twice zero is zero.
  EXPECT_GT(halftones(AntiAliasing::Fxaa), hard * 2 + 20);
  EXPECT_GT(halftones(AntiAliasing::Msaa4), hard * 2 + 20);
  quality.antiAliasing = AntiAliasing::Fxaa;
  window->SwapBuffers();
}

TEST_F(OnScreen, ATextInTheWorldIsALabelHiddenByWhatStandsBeforeIt) {
  Load(R"({"objects": [
      {"name": "Camera", "position": [0, 0, -4],
       "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
      {"name": "Hit", "components": [{"type": "Text", "text": "888", "fontSize": 100,
          "color": [1, 1, 0, 1], "raycastTarget": false}]}]})");
  auto channels = [](unsigned p) { return glm::ivec3(p >> 24, (p >> 16) & 255, (p >> 8) & 255); };
  // What one image shows of the label: pixels lit, rows with a lit pixel, strongest red and
  // leftmost lit column. The last starts at 320, one past the right edge, so that the first lit
  // pixel replaces it.
  struct Seen {
    int lit = 0, rows = 0, brightest = 0, left = 320;
  };
  auto look = [&] {
    engine.Frame(1 / 60.f);
    Screenshot::Image shot = Screenshot::Capture();
    Seen seen;
    for (int y = 0; y < 240; ++y) {
      int inRow = 0;
      for (int x = 0; x < 320; ++x) {
        glm::ivec3 c = channels(shot.Pixel(x, y));
        // Yellow has equal red and green and no blue. Black sky passes this test too, but its zero
        // raises no maximum and the next threshold drops it.
        if (c.b > 20 || c.r != c.g) continue;  // not the label's yellow
        seen.brightest = std::max(seen.brightest, c.r);
        if (c.r <= 40) continue;
        ++inRow;
        seen.left = std::min(seen.left, x);
      }
      seen.lit += inRow;
      seen.rows += inRow > 0;
    }
    return seen;
  };
  // A metre of font seen from 4 m through 60 degrees is about 52 pixels; digits stand about
  // 0.63 of the font's height.
  Seen full = look();
  EXPECT_GT(full.lit, 500);
  // 240 pixels over 2 * 4 * tan(30) metres is about 52 per metre, and 0.63 of that is about 33
  // rows.
  EXPECT_NEAR(full.rows, 33, 4);
  EXPECT_GT(full.brightest, 250);
  EXPECT_LT(full.left, 130) << "centred on the object";

  auto* text = engine.scene().Find("Hit")->GetComponent<Text>();
  text->alignment = TextAlign::Left;
  // The object is at column 160; two columns of slack allow for the soft edge of the first digit.
  EXPECT_GE(look().left, 158) << "starts at the object and reads rightwards, not mirrored";

  text->color = Color(1, 1, 0, 0.5f);
  // 0.5 * 255 is 127.5. Full strength was checked above, so the drop comes from the alpha alone.
  EXPECT_NEAR(look().brightest, 128, 6) << "half alpha over the black sky";

  GameObject& wall = engine.scene().CreateObject("Wall");
  // Half way between the camera at z -4 and the label at 0, and at 4 x 4 large enough to fill the
  // view.
  wall.transform().SetLocalPosition({0, 0, -2});
  wall.transform().SetLocalScale({4, 4, 0.1f});
  wall.AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
  wall.AddComponent<MeshRenderer>();
  // Back to full alpha, so that a missing label can be put down to the wall and not to a faint
  // colour.
  text->color = Color(1, 1, 0, 1);
  EXPECT_EQ(look().lit, 0) << "the wall in front hides it";
  window->SwapBuffers();
}

TEST_F(OnScreen, SpritesComeFromTheIcons) {
  // A 2 x 2 icon: red on top, blue below.
  const unsigned char pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  std::filesystem::create_directories(assets / "icons");
  // The last argument is the bytes in a row: 2 pixels of 4 channels. The icon has to be on disk
  // before the first Frame draws it, and the scene then names it without folder or extension.
  ASSERT_TRUE(stbi_write_png((assets / "icons/flag.png").c_str(), 2, 2, 4, pixels, 8));
  Load(R"({"objects": [{"name": "HUD", "components": [{"type": "RectTransform"},
          {"type": "Canvas", "referenceResolution": [320, 240]}],
       "children": [
          {"name": "Flag", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
              {"type": "Image", "sprite": "flag"}]},
          {"name": "Missing", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
               "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [20, 20]},
              {"type": "Image", "sprite": "no_such_icon", "color": [1, 1, 0, 1]}]}]}]})");
  engine.Frame(1 / 60.f);
  Screenshot::Image shot = Screenshot::Capture();
  auto channels = [](unsigned p) { return glm::ivec3(p >> 24, (p >> 16) & 255, (p >> 8) & 255); };
  // Sampled between texels, so within a few steps of the pure colours.
  glm::ivec3 top = channels(shot.Pixel(160, 95)), bottom = channels(shot.Pixel(160, 145));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(top[i], glm::ivec3(255, 0, 0)[i], 8);
    EXPECT_NEAR(bottom[i], glm::ivec3(0, 0, 255)[i], 8);
  }
  // An unknown sprite name still draws the element, as a rectangle in the image's own colour.
  EXPECT_EQ(channels(shot.Pixel(10, 230)), glm::ivec3(255, 255, 0)) << "a plain rectangle";
  window->SwapBuffers();
}

TEST_F(OnScreen, AToastShowsBlackAtTheBottomCentreAndATextShrinksWithItsElement) {
  Load(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera",
       "components": [{"type": "Camera", "backgroundColor": [0.8, 0.8, 0.8, 1]}]},
      {"name": "HUD", "components": [{"type": "RectTransform"},
          {"type": "Canvas", "referenceResolution": [320, 240]}],
       "children": [{"name": "Notice", "scale": [0, 0, 0], "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
           "sizeDelta": [160, 60]},
          {"type": "Text", "text": "Level up!", "color": [1, 0, 0, 1], "fontSize": 30}]}]}]})");
  engine.System<Toasts>().Show("Inventory full");
  engine.Frame(1 / 60.f);
  Screenshot::Image shot = Screenshot::Capture();
  auto channels = [](unsigned p) { return glm::ivec3(p >> 24, (p >> 16) & 255, (p >> 8) & 255); };
  int dark = 0, light = 0;  // the panel and its letters, about 20 to 35 pixels up
  // 15 rows of 80 columns are 1200 pixels around the toast's middle, so 300 dark ones leave room
  // for letters and for a panel narrower than the area.
  for (int y = 205; y < 220; ++y)
    for (int x = 120; x < 200; ++x) {
      const int r = channels(shot.Pixel(x, y)).r;
      dark += r < 60;
      light += r > 230;
    }
  EXPECT_GT(dark, 300) << "a black panel";
  EXPECT_GT(light, 10) << "white letters on it";
  EXPECT_LT(channels(shot.Pixel(5, 200)).r, 230) << "the panel keeps to the middle";
  EXPECT_GT(channels(shot.Pixel(5, 200)).r, 150);

  int red = 0;  // the notice at zero scale, top left
  // This is the rectangle the notice would fill at full scale. Red letters have almost no green
  // while the background has 204, so a low green value betrays a letter.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 160; ++x) red += channels(shot.Pixel(x, y)).g < 100;
  EXPECT_EQ(red, 0) << "a notice shrunk to nothing shows no letters";
  window->SwapBuffers();
}

TEST_F(OnScreen, AnEngineMadeAfterTheWindowDrawsItsSize) {
  // Unlike the fixture's engine, this one never had ConnectInput called for it. Its size must
  // therefore come from drawing, which fills in both Input and Display.
  Engine later;  // knows nothing of the window until it draws
  later.SetSystem(std::make_unique<Renderer>());
  later.Frame(1 / 60.f);
  EXPECT_EQ(Input::screenSize(), Vec2(320, 240));
  EXPECT_EQ(Display::Main().width, 320);
}

TEST_F(OnScreen, BackgroundAndQuitReachComponents) {
  auto* probe = engine.scene().CreateObject("Probe").AddComponent<PauseProbe>();
  // Opening a window brings focus events of its own. Polling handles them, the flush drops late
  // ones, and clearing the calls makes the record start with the events pushed below.
  window->PollEvents();  // what the window system had to say about opening
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  probe->calls.clear();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // SDL copies the event into its queue, so the same variable can be changed and pushed again.
  SDL_PushEvent(&e);
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;  // still away: no second call
  SDL_PushEvent(&e);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window->PollEvents();
  // At least three and not exactly three, because the real window system may add focus changes of
  // its own. The loop below still demands that the calls alternate, which a second "paused" for
  // the minimize would break.
  ASSERT_GE(probe->calls.size(), 3u);
  EXPECT_EQ(probe->calls.front(), true);
  EXPECT_EQ(probe->calls[1], false);
  EXPECT_EQ(probe->calls.back(), true);  // quitting sends the game to the background
  for (size_t i = 1; i < probe->calls.size(); ++i) EXPECT_NE(probe->calls[i], probe->calls[i - 1]);
  EXPECT_TRUE(window->quitRequested());
  EXPECT_TRUE(window->inBackground());
}

// The whole way in one test: SDL's queue, PollEvents, the connected Input, and the Frame that
// makes the press visible.
TEST_F(OnScreen, MouseReachesInput) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&e);
  window->PollEvents();
  engine.Frame(1 / 60.f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(OnScreen, TheSkyShowsItsTextureAtTheTimeOfDayBehindEverythingWithTheSun) {
  // Two columns: red before the middle of the day's texture, pale blue after it.
  const unsigned char pixels[] = {255, 0, 0, 80, 80, 255, 255, 0, 0, 80, 80, 255};
  ASSERT_TRUE(stbi_write_png((assets / "sky.png").string().c_str(), 2, 2, 3, pixels, 6));
  Write("shaders/sky.json", R"({"type": "Shader", "program": "Sky"})");
  // The sky's object stands far off and small: a sky surrounds the eye all the same.
  Load(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
      {"name": "Box", "position": [0, 0, 4], "components": [{"type": "MeshFilter", "primitive": "Box"},
          {"type": "MeshRenderer", "materials": [{"color": [0, 1, 0, 1], "shader": null}]}]},
      {"name": "Sky", "position": [500, 0, -300], "components": [{"type": "MeshFilter", "primitive": "Sphere"},
          {"type": "MeshRenderer", "materials": [{"shader": "shaders/sky.json",
                                                 "mainTexture": "sky.png",
                                                 "mainTextureOffset": [0.25, 0]}]}]}]})");
  auto channels = [](unsigned p) { return glm::ivec3(p >> 24, (p >> 16) & 255, (p >> 8) & 255); };
  // A reference to the material the renderer itself uses, so changing the offset below moves the
  // sky at the next frame without touching the object.
  Material& sky = *engine.scene().Find("Sky")->GetComponent<MeshRenderer>()->GetSharedMaterial();
  engine.Frame(1 / 60.f);
  Screenshot::Image morning = Screenshot::Capture();
  EXPECT_EQ(channels(morning.Pixel(20, 20)), glm::ivec3(255, 0, 0));
  EXPECT_EQ(channels(morning.Pixel(300, 220)), glm::ivec3(255, 0, 0)) << "below the horizon too";
  EXPECT_GT(channels(morning.Pixel(160, 120)).g, 50) << "the box stands before the sky";
  EXPECT_LT(channels(morning.Pixel(160, 120)).r, 50);

  sky.mainTextureOffset = {0.75f, 0};
  // A sun ahead, 10 degrees up.
  GameObject& sun = engine.scene().CreateObject("Sun");
  // Turned 180 degrees, the light shines back towards the camera, so the sun stands ahead of it.
  // Ten degrees up is 208 * tan(10), about 37 pixels above the middle row 120, which gives row 83.
  sun.transform().SetEulerAngles({10, 180, 0});
  sun.AddComponent<Light>()->intensity = 1;
  engine.Frame(1 / 60.f);
  Screenshot::Image evening = Screenshot::Capture();
  const glm::ivec3 corner = channels(evening.Pixel(20, 20));  // with a little of the sun's glow
  // The texture's own red is 80, and the tolerance leaves room for the glow. Blue is already at
  // its limit and cannot rise.
  EXPECT_NEAR(corner.r, 80, 8);
  EXPECT_EQ(corner.b, 255);
  const glm::ivec3 disc = channels(evening.Pixel(160, 83));
  EXPECT_GT(disc.r, 200) << "the sun's disc";
  EXPECT_GT(disc.g, 200);
  window->SwapBuffers();
}

}  // namespace
}  // namespace engine
