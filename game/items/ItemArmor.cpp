#include "game/items/ItemArmor.h"

LR_ASSET(ItemArmor) {
  type.Base<Item>();
  type.Field("armorId", &ItemArmor::armorId);
}
