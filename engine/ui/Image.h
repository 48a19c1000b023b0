#pragma once
// A coloured (optionally textured) rectangle of the user interface.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Image : public Component {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string sprite;         // icon name below assets/icons, empty for a plain rectangle
  bool raycastTarget = true;  // catches pointer hits
};

// Tweens the image's alpha to `to`.
Tween TweenAlpha(Image& image, float to, float duration);
// Tweens the image's whole colour.
Tween TweenColor(Image& image, const Color& to, float duration);

}  // namespace engine
