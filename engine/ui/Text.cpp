#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

// Texts under a canvas are found through it; the others are the renderer's labels.
void Text::OnEnable() {
  ComponentRegistry<Text>::Enter(*this);
}

void Text::OnDisable() {
  ComponentRegistry<Text>::Leave(*this);
}

}  // namespace engine
