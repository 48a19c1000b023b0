/*
 * Rewrites a material's blend, depth, keyword and queue settings in place. ObjectFade makes it
 * see-through before lowering its alpha, and solid once the alpha is back at 1.
 */
#include "game/world/MaterialObjectFade.h"

#include "engine/render/Material.h"

void MaterialObjectFade::MakeFade(engine::Material& material) {
  material.SetOverrideTag("RenderType", "Transparent");
  material.SetInt("_SrcBlend", int(engine::BlendFactor::SrcAlpha));
  // At alpha 0.3 the result is 0.3 of the material plus 0.7 of what lies behind.
  material.SetInt("_DstBlend", int(engine::BlendFactor::OneMinusSrcAlpha));
  material.SetInt("_ZWrite", 0);
  material.DisableKeyword("_ALPHATEST_ON");
  material.EnableKeyword("_ALPHABLEND_ON");
  material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
  material.renderQueue = engine::renderQueue::kTransparent;
}

void MaterialObjectFade::MakeOpaque(engine::Material& material) {
  material.SetOverrideTag("RenderType", "Opaque");
  material.DisableKeyword("_ALPHABLEND_ON");
  // Blending, depth writes and the queue follow the material's render mode again.
  material.srcBlend = -1;
  material.dstBlend = -1;
  material.zWrite = -1;
  material.renderQueue = -1;
}
