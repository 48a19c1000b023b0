#include "game/items/SaveManager.h"

#include "engine/data/Reflection.h"
#include "game/items/ItemDatabase.h"

LR_COMPONENT(SaveManager) {
  type.Field("itemDatabase", &SaveManager::itemDatabase);
}

void SaveManager::Awake() {
  instance = this;
  if (itemDatabase) itemDatabase->InitializeDatabase();
}

void SaveManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
