#pragma once
// Ground shaped by a height map: a grey PNG (8 or 16 bits) below the assets folder, white at
// `size.y` metres above the object and black at its height, spread over `size.x` by `size.z`
// metres from the object's origin towards +X and +Z (the image's top row is the far, +Z, edge).
// At creation it fills its object's TerrainCollider (added when missing) and gives its
// MeshFilter the surface to draw, so the MeshRenderer's material paints it; the navigation
// mesh is built from the collider. Painted trees are places on the surface for a tree
// generator to fill; the terrain itself does not draw them.
//   {"type": "Terrain", "heightmap": "terrain/town.png", "size": [300, 20, 300],
//    "treeInstances": [{"position": [0.25, 0, 0.8], "widthScale": 1, "heightScale": 1}]}

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh;
class TerrainCollider;

struct TreeInstance {
  Vec3 position{0.0f};  // normalised: each axis in [0, 1] of the terrain's size
  int prototypeIndex = 0;
  float widthScale = 1.0f;
  float heightScale = 1.0f;
};

class Terrain : public Component {
 public:
  std::string heightmap;
  Vec3 size{100.0f, 10.0f, 100.0f};
  std::vector<TreeInstance> treeInstances;
  float treeDistance = 5000.0f;  // how far painted trees would be seen; 0 hides them
  float textureMetres = 4.0f;    // the surface's texture repeats every so many metres

  // The first enabled terrain of the scene.
  static Terrain* activeTerrain();

  // The world height of the surface straight below or above a point (clamped to the edges).
  float SampleHeight(const Vec3& worldPosition) const;
  const Mesh* surface() const { return surface_.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Reads the height map into the collider; false with the reason when it cannot.
  bool LoadHeights(TerrainCollider& collider, std::string& why) const;
  void BuildSurface(const TerrainCollider& collider);

  std::shared_ptr<Mesh> surface_;
  static inline std::vector<Terrain*> enabled_;
};

}  // namespace engine
