/*
 * Resolves a material's effective render state and reads materials from data. An explicit setting
 * of zero or more wins; otherwise blending follows the render mode, while depth writing and the
 * queue first check for the sky shader. Named properties go either to a field or to the float and
 * vector maps, so shaders and code see one set of values. A renderer's reference loads as a shared
 * asset or as an inline material it owns.
 */
#include "engine/render/Material.h"

namespace engine {

LR_ENUM(RenderMode, {"Opaque", RenderMode::Opaque}, {"Transparent", RenderMode::Transparent},
        {"Additive", RenderMode::Additive});

LR_ASSET(Material) {
  type.Field("shader", &Material::shader);
  type.Field("color", &Material::color);
  type.Field("mainTexture", &Material::mainTexture);
  type.Field("mainTextureOffset", &Material::mainTextureOffset);
  type.Field("mainTextureScale", &Material::mainTextureScale);
  type.Field("worldTile", &Material::worldTile);
  type.Field("emission", &Material::emission);
  type.Field("renderMode", &Material::renderMode);
  type.Field("srcBlend", &Material::srcBlend);
  type.Field("dstBlend", &Material::dstBlend);
  type.Field("zWrite", &Material::zWrite);
  type.Field("renderQueue", &Material::renderQueue);
}

// Copies member by member, so a new field must be added here too or clones silently fall back to
// its default. The shader pointer is shared, and the clone keeps the source's asset path.
std::unique_ptr<Material> Material::Clone() const {
  auto copy = std::make_unique<Material>();
  copy->assetPath = assetPath;
  copy->shader = shader;
  copy->color = color;
  copy->mainTexture = mainTexture;
  copy->mainTextureOffset = mainTextureOffset;
  copy->mainTextureScale = mainTextureScale;
  copy->worldTile = worldTile;
  copy->emission = emission;
  copy->renderMode = renderMode;
  copy->srcBlend = srcBlend;
  copy->dstBlend = dstBlend;
  copy->zWrite = zWrite;
  copy->renderQueue = renderQueue;
  copy->floats_ = floats_;
  copy->vectors_ = vectors_;
  copy->keywords_ = keywords_;
  copy->tags_ = tags_;
  return copy;
}

// The fallback is dereferenced at once, so "Standard" has to be registered before a material
// without a shader is asked.
const Shader& Material::GetShader() const {
  return shader ? *shader : *Shader::Find("Standard");
}

BlendFactor Material::SrcBlend() const {
  if (srcBlend >= 0) return BlendFactor(srcBlend);
  return renderMode == RenderMode::Opaque ? BlendFactor::One : BlendFactor::SrcAlpha;
}

// Transparent yields SrcAlpha with OneMinusSrcAlpha, the usual alpha blend; Additive yields
// SrcAlpha with One, which only adds to what is there.
BlendFactor Material::DstBlend() const {
  if (dstBlend >= 0) return BlendFactor(dstBlend);
  switch (renderMode) {
    case RenderMode::Opaque:
      return BlendFactor::Zero;
    case RenderMode::Transparent:
      return BlendFactor::OneMinusSrcAlpha;
    case RenderMode::Additive:
      return BlendFactor::One;
  }
  return BlendFactor::Zero;
}

bool Material::ZWrite() const {
  if (zWrite >= 0) return zWrite != 0;
  // Checked before the render mode: a sky material is usually left Opaque, and would otherwise
  // write depth.
  if (IsSky()) return false;
  return renderMode == RenderMode::Opaque;
}

int Material::GetRenderQueue() const {
  if (renderQueue >= 0) return renderQueue;
  if (IsSky()) return renderQueue::kBackground;
  return renderMode == RenderMode::Opaque ? renderQueue::kGeometry : renderQueue::kTransparent;
}

// One and Zero together replace the target's colour, so any other pair counts as blended, even on
// an Opaque material whose factors were set by hand.
bool Material::IsBlended() const {
  return SrcBlend() != BlendFactor::One || DstBlend() != BlendFactor::Zero;
}

// The three render state names land in the int fields with the fraction cut off; setting -1 hands
// the choice back to the render mode.
void Material::SetFloat(const std::string& name, float value) {
  if (name == "_SrcBlend")
    srcBlend = int(value);
  else if (name == "_DstBlend")
    dstBlend = int(value);
  else if (name == "_ZWrite")
    zWrite = int(value);
  else
    floats_[name] = value;
}

// Gives the effective state, not the stored -1: an untouched Transparent material answers 5 for
// "_SrcBlend" and 10 for "_DstBlend". Unset names give 0.
float Material::GetFloat(const std::string& name) const {
  if (name == "_SrcBlend") return float(int(SrcBlend()));
  if (name == "_DstBlend") return float(int(DstBlend()));
  if (name == "_ZWrite") return ZWrite() ? 1.0f : 0.0f;
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(const std::string& name, const Color& value) {
  if (name == "_Color" || name == "_BaseColor")
    color = value;
  else if (name == "_EmissionColor")
    emission = value;
  else
    vectors_[name] = value;
}

Color Material::GetColor(const std::string& name) const {
  if (name == "_Color" || name == "_BaseColor") return color;
  if (name == "_EmissionColor") return emission;
  auto it = vectors_.find(name);
  return it == vectors_.end() ? Color(0.0f) : it->second;
}

// The setters divert these names into fields, so the maps alone would not show them.
bool Material::HasProperty(const std::string& name) const {
  static const std::set<std::string> known = {"_Color",    "_BaseColor",     "_SrcBlend",
                                              "_DstBlend", "_EmissionColor", "_ZWrite"};
  return known.count(name) || floats_.count(name) || vectors_.count(name);
}

std::string Material::GetTag(const std::string& tag) const {
  auto it = tags_.find(tag);
  if (it != tags_.end()) return it->second;
  // Derived from the queue, not the render mode: an Opaque material with renderQueue 3000 reports
  // "Transparent". An override tag comes first.
  if (tag == "RenderType") return IsTransparentQueue() ? "Transparent" : "Opaque";
  return {};
}

void Codec<SharedMaterial>::Read(SharedMaterial& v, const Json& j, LoadContext& ctx) {
  // Clears an earlier owned material, which get() would otherwise prefer over the asset read
  // below.
  v = {};
  if (j.is_null()) return;
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    // A slash or a dot marks a path, passed on unchanged: "brick" becomes "materials/brick.json",
    // but "brick.json" stays as it is.
    if (name.find('/') == std::string::npos && name.find('.') == std::string::npos)
      Codec<Material*>::Read(v.asset, Json("materials/" + name + ".json"), ctx);
    else
      Codec<Material*>::Read(v.asset, j, ctx);
    return;
  }
  ctx.Expect(j, Json::value_t::object, "a material asset path or an inline material");
  // The type may be left out; only a different one is rejected.
  if (j.contains("type") && j["type"] != "Material") {
    LoadContext::Step step(ctx, "type");
    ctx.Fail("an inline material is of type \"Material\", found " + j["type"].dump());
  }
  const TypeInfo* info = TypeRegistry::FindByTypeId(typeid(Material));
  v.owned = std::make_shared<Material>();
  // An inline material has no file of its own, so it is named by the file and the place it was
  // read from.
  v.owned->assetPath = ctx.file + "#" + ctx.pointer();
  ReadFields(*info, v.owned.get(), v.owned.get(), j, ctx, {"type"});
}

}  // namespace engine
