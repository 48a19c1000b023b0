/*
 * Checks how materials and meshes get from JSON, or from named properties set in code, to the
 * components that use them. Most tests write asset files, load a scene that refers to them, then
 * look up an object and inspect what its MeshRenderer or MeshFilter holds. The files must be
 * written before Load, since a scene leads to a material and that in turn to a shader. Other tests
 * cover sharing and copying between renderers, and the text of load errors, which has to lead an
 * author to the faulty file and field.
 */
#include "RenderWorld.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

using MaterialLoading = RenderWorld;

TEST_F(MaterialLoading, AssetAndInlineMaterialsReachTheRenderer) {
  Write("shaders/transparent.json", R"({"type": "Shader", "program": "Transparent"})");
  Write("materials/glass.json", R"({"type": "Material", "color": [0.2, 0.4, 1, 0.5],
      "shader": "shaders/transparent.json", "renderMode": "Transparent",
      "mainTexture": "textures/glass.png", "mainTextureOffset": [0.25, 0],
      "mainTextureScale": [2, 2]})");
  Load(R"({"objects": [
      {"name": "Window", "components": [{"type": "MeshFilter", "primitive": "Quad"},
          {"type": "MeshRenderer", "materials": ["materials/glass.json"]}]},
      {"name": "Crate", "components": [{"type": "MeshFilter", "primitive": "Box"},
          {"type": "MeshRenderer", "materials": [{"color": [1, 0, 0, 1], "renderQueue": 2100}]}]}]})");
  // Resolved through two files: the scene names the material, and the material names the shader.
  Material* glass =
      engine.scene().Find("Window")->GetComponent<MeshRenderer>()->GetSharedMaterial();
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->GetShader().program, "Transparent");
  EXPECT_EQ(glass->color, Color(0.2f, 0.4f, 1, 0.5f));
  EXPECT_EQ(glass->mainTexture, "textures/glass.png");
  EXPECT_EQ(glass->mainTextureOffset, Vec2(0.25f, 0));
  EXPECT_EQ(glass->mainTextureScale, Vec2(2));
  // No queue is authored here: 3000, the blend factors, the disabled depth writes and the
  // RenderType tag all follow from the Transparent render mode.
  EXPECT_EQ(glass->GetRenderQueue(), 3000);
  EXPECT_EQ(glass->SrcBlend(), BlendFactor::SrcAlpha);
  EXPECT_EQ(glass->DstBlend(), BlendFactor::OneMinusSrcAlpha);
  EXPECT_FALSE(glass->ZWrite());
  EXPECT_EQ(glass->GetTag("RenderType"), "Transparent");

  Material* crate = engine.scene().Find("Crate")->GetComponent<MeshRenderer>()->GetSharedMaterial();
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->color, Color(1, 0, 0, 1));
  // An authored queue is kept as given, and a material that names neither shader nor mode comes
  // out unblended with the Standard program.
  EXPECT_EQ(crate->GetRenderQueue(), 2100);
  EXPECT_FALSE(crate->IsBlended());
  EXPECT_EQ(crate->GetShader().program, "Standard");
}

TEST_F(MaterialLoading, SwitchingToAlphaBlendingByNamedProperties) {
  Material m;
  m.SetOverrideTag("RenderType", "Transparent");
  // The integers are blend factor codes: 5 reads back as SrcAlpha and 10 as OneMinusSrcAlpha. This
  // route sets each part of the blending separately instead of through a render mode.
  m.SetInt("_SrcBlend", 5);
  m.SetInt("_DstBlend", 10);
  m.SetInt("_ZWrite", 0);
  m.DisableKeyword("_ALPHATEST_ON");
  m.EnableKeyword("_ALPHABLEND_ON");
  m.renderQueue = 3000;
  EXPECT_EQ(m.SrcBlend(), BlendFactor::SrcAlpha);
  EXPECT_EQ(m.DstBlend(), BlendFactor::OneMinusSrcAlpha);
  EXPECT_FALSE(m.ZWrite());
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_TRUE(m.IsTransparentQueue());
  m.SetColor("_FogColor", Color(0.5f));
  m.SetFloat("_FogDensity", 0.2f);
  EXPECT_EQ(m.GetColor("_FogColor"), Color(0.5f));
  EXPECT_FLOAT_EQ(m.GetFloat("_FogDensity"), 0.2f);
  // _Color is another way to reach the color field, so a value set by name must show in the member
  // too.
  m.SetColor("_Color", Color(1, 1, 1, 0.3f));
  EXPECT_FLOAT_EQ(m.color.a, 0.3f);
}

TEST_F(MaterialLoading, OwnMaterialsLeaveTheSharedOneAlone) {
  Write("materials/wall.json", R"({"type": "Material", "color": [1, 1, 1, 1]})");
  Load(R"({"objects": [
      {"name": "A", "components": [{"type": "MeshRenderer", "materials": ["materials/wall.json"]}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "materials": ["materials/wall.json"]}]}]})");
  auto* a = engine.scene().Find("A")->GetComponent<MeshRenderer>();
  auto* b = engine.scene().Find("B")->GetComponent<MeshRenderer>();
  // The first GetMaterial gives this renderer a copy of its own. From then on GetSharedMaterial on
  // the same renderer returns that copy as well, while B keeps the loaded material with alpha 1.
  Material* own = a->GetMaterial();
  own->color.a = 0.4f;
  EXPECT_EQ(a->GetMaterial(), own);  // the same copy from then on
  EXPECT_EQ(a->GetSharedMaterial(), own);
  EXPECT_FLOAT_EQ(b->GetSharedMaterial()->color.a, 1.0f);

  // A clone starts from the same look but changes only its own copy.
  GameObject& clone = engine.scene().Instantiate(a->gameObject());
  auto* c = clone.GetComponent<MeshRenderer>();
  EXPECT_FLOAT_EQ(c->GetSharedMaterial()->color.a, 0.4f);
  c->GetMaterial()->color.a = 0.9f;
  EXPECT_FLOAT_EQ(own->color.a, 0.4f);
}

TEST_F(MaterialLoading, TheLibrarysNamesAreTexturedMaterials) {
  // Level objects name their look by a bare word: the shipped library answers each.
  engine.assetsDirectory = LR_SOURCE_DIR "/assets";
  // Loads a one-object scene whose material is the given word and returns what the renderer got.
  // The reset comes first so that Find cannot return the wall of an earlier call. A LoadError
  // passes through to the caller, which the marble case relies on.
  auto wall = [&](const std::string& name) {
    engine.ResetScene();
    Load(
        R"({"objects": [{"name": "Wall", "components": [{"type": "MeshRenderer", "materials": [")" +
        name + R"("]}]}]})");
    return engine.scene().Find("Wall")->GetComponent<MeshRenderer>()->GetSharedMaterial();
  };
  for (const std::string name : {"ground", "road", "brick", "concrete", "roof", "wood", "metal"}) {
    Material* m = wall(name);
    ASSERT_NE(m, nullptr) << name;
    // The bare word expands to a path: "brick" loads materials/brick.json, whose texture is
    // textures/brick.json.
    EXPECT_EQ(m->assetPath, "materials/" + name + ".json");
    EXPECT_EQ(m->mainTexture, "textures/" + name + ".json");
    EXPECT_GT(m->worldTile, 0) << name << " tiles by the metre";
  }
  EXPECT_NE(wall("lamp_on")->emission, Color(0, 0, 0, 1)) << "a lit lamp's glass glows";
  try {
    wall("marble");
    ADD_FAILURE() << "a name the library lacks loaded";
  } catch (const LoadError& e) {
    // The error shows the path the word was expanded to, not just the word itself.
    EXPECT_NE(std::string(e.what()).find("materials/marble.json"), std::string::npos) << e.what();
  }
  Material glass;
  // _EmissionColor and the emission field are one value, whichever way it is read.
  glass.SetColor("_EmissionColor", Color(1, 0.8f, 0.5f, 1));
  EXPECT_EQ(glass.emission, Color(1, 0.8f, 0.5f, 1));
  EXPECT_EQ(glass.GetColor("_EmissionColor"), glass.emission);
}

TEST_F(MaterialLoading, BrokenDataNamesFileAndPlace) {
  Write("materials/bad.json", R"({"type": "Material", "renderMode": "Glassy"})");
  // Three vertices allow indices 0 to 2, so the 7 at position 2 of the triangle list is out of
  // range.
  Write("meshes/broken.json", R"({"type": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]],
      "triangles": [0, 1, 7]})");
  struct Case {
    const char* scene;
    const char* message;
  };
  // Faults inside an asset file are reported under that file's name; those written inline are
  // reported under the scene, test.json, with the full JSON path down to the field. Messages are
  // matched as substrings, so text around them may change.
  const Case cases[] = {
      {R"({"objects": [{"components": [{"type": "MeshRenderer", "materials": ["materials/bad.json"]}]}]})",
       "materials/bad.json: at /renderMode: unknown name 'Glassy'"},
      {R"({"objects": [{"components": [{"type": "MeshRenderer", "materials": [{"colour": [1, 1, 1, 1]}]}]}]})",
       "test.json: at /objects/0/components/0/materials/0/colour: unknown field 'colour' of "
       "Material"},
      {R"({"objects": [{"components": [{"type": "MeshRenderer", "materials": [{"type": "Shader"}]}]}]})",
       "test.json: at /objects/0/components/0/materials/0/type: an inline material is of type"},
      {R"({"objects": [{"components": [{"type": "MeshFilter", "mesh": "meshes/broken.json"}]}]})",
       "meshes/broken.json: triangles[2] is 7, expected an index below the 3 vertices"},
      {R"({"objects": [{"components": [{"type": "MeshFilter", "primitive": "Torus"}]}]})",
       "test.json: at /objects/0/components/0/primitive: unknown name 'Torus'"},
  };
  for (const Case& c : cases) {
    // Every case begins with an empty scene, so nothing left by a failed load reaches the next
    // one.
    engine.ResetScene();
    try {
      Load(c.scene);
      ADD_FAILURE() << "loaded: " << c.scene;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(MaterialLoading, StaticMeshFromVertexLists) {
  // The first triangle lies flat on the ground and the second stands upright in the plane x = 0;
  // they share vertices 0 and 1.
  Write("meshes/ramp.json", R"({"type": "Mesh",
      "vertices": [[0,0,0],[0,0,2],[2,0,0],[0,1,2]], "triangles": [0, 1, 2, 0, 3, 1]})");
  Load(
      R"({"objects": [{"name": "Ramp", "components": [{"type": "MeshFilter", "mesh": "meshes/ramp.json"}]}]})");
  const Mesh* mesh = engine.scene().Find("Ramp")->GetComponent<MeshFilter>()->GetMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount(), 4u);
  EXPECT_EQ(mesh->normals.size(), 4u);  // computed, as none were authored
  EXPECT_EQ(mesh->bounds().max(), Vec3(2, 1, 2));
  // Vertex 2 belongs to the flat triangle alone, so its normal is straight up, with nothing
  // blended in from the upright one.
  EXPECT_NEAR(mesh->normals[2].y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
