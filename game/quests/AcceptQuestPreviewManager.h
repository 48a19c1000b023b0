#pragma once
// The next quest before the player takes it on: its name and description over the list of
// what it pays.

#include "game/quests/RewPreviewManager.h"

namespace engine {
class Text;
}

class Quest;

class AcceptQuestPreviewManager : public RewPreviewManager {
 public:
  engine::Ref<engine::Text> questName;
  engine::Ref<engine::Text> questDescription;

  void UpdateInfo(const Quest& quest);
};
