#pragma once
// Marks a world object as one-time: once destroyed it never comes back, also after a restart.
// Needs a GenerateGUID on the same object, whose identifier is its key in the store.

#include <string>

#include "engine/core/Component.h"

class Disposable : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string key_;  // read at creation: the identifier may be gone by the destruction call
};
