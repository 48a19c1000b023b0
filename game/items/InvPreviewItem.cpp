/*
 * Registers the card's four references as named reflected fields; the card has no behaviour here.
 */
#include "game/items/InvPreviewItem.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

LR_COMPONENT(InvPreviewItem) {
  type.Field("icon", &InvPreviewItem::icon);
  type.Field("title", &InvPreviewItem::title);
  type.Field("name", &InvPreviewItem::name);
  type.Field("background", &InvPreviewItem::background);
}
