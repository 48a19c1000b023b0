/*
 * Registers the row's three references by name; RewPreviewManager fills in what they point to.
 */
#include "game/quests/RewPreviewItem.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

LR_COMPONENT(RewPreviewItem) {
  type.Field("icon", &RewPreviewItem::icon);
  type.Field("name", &RewPreviewItem::name);
  type.Field("background", &RewPreviewItem::background);
}
