#pragma once
// Switches a material between solid and see-through drawing.

namespace engine {
class Material;
}

class MaterialObjectFade {
 public:
  // Alpha blended, no depth writes, drawn with the transparent queue.
  static void MakeFade(engine::Material& material);
  // Back to solid drawing: a wall at full alpha must hide what is behind it again.
  static void MakeOpaque(engine::Material& material);
};
