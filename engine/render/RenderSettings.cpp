/*
 * Keeps scene-wide lighting in step with the current scene. Refresh compares the scene's address
 * and authored block with those last loaded and calls Load when either differs; Main refreshes
 * before handing the settings out. Load reads into a Lighting copy and assigns the fields after
 * the checks have passed.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

LR_ENUM(FogMode, {"Linear", FogMode::Linear}, {"Exponential", FogMode::Exponential},
        {"ExponentialSquared", FogMode::ExponentialSquared});

namespace {
// The authored block, read through reflection into a copy so that a fault changes nothing.
struct Lighting {
  Color ambientColor;
  float ambientIntensity;
  bool fog;
  FogMode fogMode;
  Color fogColor;
  float fogDensity, fogStart, fogEnd;
};
}  // namespace

LR_STRUCT(Lighting) {
  type.Field("ambientColor", &Lighting::ambientColor);
  type.Field("ambientIntensity", &Lighting::ambientIntensity);
  type.Field("fog", &Lighting::fog);
  type.Field("fogMode", &Lighting::fogMode);
  type.Field("fogColor", &Lighting::fogColor);
  type.Field("fogDensity", &Lighting::fogDensity);
  type.Field("fogStart", &Lighting::fogStart);
  type.Field("fogEnd", &Lighting::fogEnd);
}

void RenderSettings::Load(const Scene& scene) {
  // Remembered before anything can throw, so that a broken block is logged once and not at each
  // Refresh.
  loadedScene_ = &scene;
  loadedLighting_ = scene.settings.contains("lighting") ? scene.settings["lighting"] : Json();
  // A scene without a block leaves the running values as they are.
  if (loadedLighting_.is_null()) return;
  LoadContext ctx;
  ctx.file = scene.sourcePath.empty() ? "scene" : scene.sourcePath;
  LoadContext::Step settings(ctx, "settings");
  LoadContext::Step lighting(ctx, "lighting");
  ctx.Expect(loadedLighting_, Json::value_t::object, "an object");
  // Filled by position, so the order must follow the struct's members.
  Lighting l{ambientLight, ambientIntensity, fog,           fogMode, fogColor,
             fogDensity,   fogStartDistance, fogEndDistance};
  ReadFields(*TypeRegistry::FindByTypeId(typeid(Lighting)), &l, nullptr, loadedLighting_, ctx);
  if (l.fogDensity < 0) {
    LoadContext::Step step(ctx, "fogDensity");
    ctx.Fail("fog density cannot be negative");
  }
  ambientLight = l.ambientColor;
  ambientIntensity = l.ambientIntensity;
  fog = l.fog;
  fogMode = l.fogMode;
  fogColor = l.fogColor;
  fogDensity = l.fogDensity;
  fogStartDistance = l.fogStart;
  fogEndDistance = l.fogEnd;
}

void RenderSettings::Refresh() {
  // A named null lets both branches below yield a reference, which saves copying the block on each
  // call.
  static const Json kNone;
  const Scene& scene = Engine::Current().scene();
  const Json& lighting = scene.settings.contains("lighting") ? scene.settings["lighting"] : kNone;
  // Changes the game makes to the fields are not compared, so they last until other authored
  // lighting arrives.
  if (loadedScene_ == &scene && lighting == loadedLighting_) return;
  try {
    Load(scene);
  } catch (const LoadError& e) {
    Log::Error(e.what());
  }
}

RenderSettings& RenderSettings::Main() {
  RenderSettings& s = Engine::Current().System<RenderSettings>();
  s.Refresh();
  return s;
}

}  // namespace engine
