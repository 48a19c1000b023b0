/*
 * Registers the money asset with what it inherits from Item, adding no fields.
 */
#include "game/items/ItemMoney.h"

LR_ASSET(ItemMoney) {
  type.Base<Item>();
}
