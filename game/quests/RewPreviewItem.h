#pragma once
// One row of a reward list: the reward's icon, its name or amount, and a background tinted by
// the item's rarity.

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class RewPreviewItem : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> name;
  engine::Ref<engine::Image> background;
};
