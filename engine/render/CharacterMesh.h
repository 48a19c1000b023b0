#pragma once
// The smooth body a CharacterRig draws: torso, head, arms, legs and feet lofted from rings
// around the rig's bones at rest, one mesh skinned to them (each vertex moved by one bone, or
// blended between two near a joint), with the rig's colours in its vertices: clothes
// (`bodyColor`), skin (`headColor`, also the forearms and hands) and trousers and shoes
// (`limbColor`). Bodies of the same shape and colours share one mesh, so that a crowd of one
// kind is one instanced draw.

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class CharacterRig;

class CharacterMesh {
 public:
  struct Shape {
    float build = 1, belly = 0, shoulders = 1, headSize = 1, armLength = 1;
    Color body{1.0f}, skin{1.0f}, legs{1.0f};
  };
  static Shape ShapeOf(const CharacterRig& rig);

  // The shared mesh of a shape, made on first use and kept for the life of the process.
  static const Mesh& Get(const Shape& shape);
  static std::unique_ptr<Mesh> Generate(const Shape& shape);
};

}  // namespace engine
