#pragma once
// A text label of the user interface.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float fontSize = 24.0f;
  TextAlign alignment = TextAlign::Center;
  bool raycastTarget = true;  // catches pointer hits

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
