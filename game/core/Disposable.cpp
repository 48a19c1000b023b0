#include "game/core/Disposable.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflection.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/GenerateGUID.h"

LR_COMPONENT(Disposable) {}

void Disposable::Awake() {
  auto* guid = GetComponent<GenerateGUID>();
  if (!guid || guid->uniqueGuidID.empty()) {
    // Without its own key it would share one with every other such object.
    engine::Log::Warning("Disposable on '" + name() +
                         "' has no GenerateGUID with a uniqueGuidID: it is not kept as gone");
    return;
  }
  key_ = guid->uniqueGuidID;
  if (engine::Store().GetInt(key_, 0) == 1) {
    // Gone for good: hidden at once, so that it takes no part in its first frame either.
    gameObject().SetActive(false);
    engine::Destroy(gameObject());
  }
}

void Disposable::OnDestroy() {
  // Leaving the scene at quit destroys every object; only a destruction during play counts.
  if (key_.empty() || gameObject().scene().unloading()) return;
  engine::Store().SetInt(key_, 1);
}
