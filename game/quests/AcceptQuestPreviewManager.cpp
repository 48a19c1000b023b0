/*
 * Adds the quest's name and description to the reward list it inherits; UpdateInfo writes only
 * these two texts, so the caller fills the rows through UpdateStats and Add.
 */
#include "game/quests/AcceptQuestPreviewManager.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "game/quests/Quest.h"

LR_COMPONENT(AcceptQuestPreviewManager) {
  type.Base<RewPreviewManager>();
  type.Field("questName", &AcceptQuestPreviewManager::questName);
  type.Field("questDescription", &AcceptQuestPreviewManager::questDescription);
}

void AcceptQuestPreviewManager::UpdateInfo(const Quest& quest) {
  if (questName) questName->text = quest.information.name;
  if (questDescription) questDescription->text = quest.information.description;
}
