#pragma once
// How a surface looks: shader, colour, texture with offset and scale, blending and the render
// queue. A data asset, or written inline where a renderer names its materials:
//   {"type": "Material", "color": [1, 0.5, 0, 1], "mainTexture": "textures/sky.png",
//    "renderMode": "Transparent"}
// `mainTexture` may name a ProceduralTexture asset (textures/brick.json); `worldTile` lays it
// over every face by the world's own metres instead of the mesh's UVs.
// Blend factors, depth writing and the queue follow the render mode unless set. Named
// properties ("_SrcBlend", "_FogDensity"...) are what shaders read; the well-known ones map
// onto the fields.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Shader.h"

namespace engine {

enum class RenderMode { Opaque, Transparent, Additive };

// Blend factors, numbered as authored data names them.
enum class BlendFactor {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};

namespace renderQueue {
inline constexpr int kBackground = 1000;  // the sky
inline constexpr int kGeometry = 2000;
inline constexpr int kTransparent = 3000;
inline constexpr int kFirstTransparent = 2501;  // queues from here are drawn back to front
}  // namespace renderQueue

class Material : public Asset {
 public:
  Shader* shader = nullptr;  // none: Standard
  Color color{1.0f};
  std::string mainTexture;  // image below the assets folder; empty for none
  Vec2 mainTextureOffset{0.0f};
  Vec2 mainTextureScale{1.0f};
  float worldTile = 0;         // metres one texture tile covers on every face; 0: the mesh's UVs
  Color emission{0, 0, 0, 1};  // light of its own, added to the lit colour (a lamp's glass)
  RenderMode renderMode = RenderMode::Opaque;
  int srcBlend = -1;     // -1: from the render mode
  int dstBlend = -1;     // -1: from the render mode
  int zWrite = -1;       // -1: from the render mode
  int renderQueue = -1;  // -1: from the render mode

  std::unique_ptr<Material> Clone() const;

  const Shader& GetShader() const;
  BlendFactor SrcBlend() const;
  BlendFactor DstBlend() const;
  bool ZWrite() const;
  int GetRenderQueue() const;
  bool IsBlended() const;
  bool IsTransparentQueue() const { return GetRenderQueue() >= renderQueue::kFirstTransparent; }
  // Drawn by the "Sky" program: at infinity around the eye, behind everything.
  bool IsSky() const { return GetShader().program == "Sky"; }

  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInt(const std::string& name, int value) { SetFloat(name, float(value)); }
  int GetInt(const std::string& name) const { return int(GetFloat(name)); }
  void SetColor(const std::string& name, const Color& value);
  Color GetColor(const std::string& name) const;
  void SetVector(const std::string& name, const Vec4& value) { SetColor(name, value); }
  Vec4 GetVector(const std::string& name) const { return GetColor(name); }
  bool HasProperty(const std::string& name) const;
  void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }
  void SetOverrideTag(const std::string& tag, const std::string& value) { tags_[tag] = value; }
  std::string GetTag(const std::string& tag) const;
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Vec4>& vectors() const { return vectors_; }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Vec4> vectors_;
  std::set<std::string> keywords_;
  std::map<std::string, std::string> tags_;
};

// A renderer's material: a shared asset, or one of its own (inline in data, or an instance
// made when code asks to change the renderer's material alone). A bare name ("brick") is the
// material library's "materials/brick.json".
struct SharedMaterial {
  Material* asset = nullptr;
  std::shared_ptr<Material> owned;

  Material* get() const { return owned ? owned.get() : asset; }
};

template <>
struct Codec<SharedMaterial> {
  static void Read(SharedMaterial& v, const Json& j, LoadContext& ctx);
  static void Remap(SharedMaterial&, const CloneMap&) {}
};

}  // namespace engine
