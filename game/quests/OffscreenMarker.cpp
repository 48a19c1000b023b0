/*
 * Hands icon, arrow and colour to the overlay system at start; after that each LateUpdate copies
 * whether a screen is open into one flag of the overlay, which the markers share.
 */
#include "game/quests/OffscreenMarker.h"

#include "engine/data/Reflection.h"
#include "engine/platform/OffscreenMarkers.h"
#include "game/core/GameManager.h"

LR_COMPONENT(OffscreenMarker) {
  type.Field("Icon", &OffscreenMarker::Icon);
  type.Field("Arrow", &OffscreenMarker::Arrow);
  type.Field("Color", &OffscreenMarker::Color);
}

void OffscreenMarker::Start() {
  engine::Engine::Current().System<engine::OffscreenMarkers>().Register(*this, Icon, Arrow, Color);
}

void OffscreenMarker::LateUpdate() {
  if (auto* overlay = engine::Engine::Current().FindSystem<engine::OffscreenMarkers>())
    overlay->everythingVisible = GameManager::instance && GameManager::instance->uiOpened;
}
