/*
 * Registers the material item, which adds no fields to Item's.
 */
#include "game/items/ItemMaterial.h"

LR_ASSET(ItemMaterial) {
  type.Base<Item>();
}
