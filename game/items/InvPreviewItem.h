#pragma once
// One pickup card of the playing screen: the icon, a title line, the name line and the tinted
// background, all parts of the card's template.

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class InvPreviewItem : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> name;
  engine::Ref<engine::Image> background;
};
