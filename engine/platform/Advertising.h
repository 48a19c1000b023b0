#pragma once
// The start-up stub of the advertising SDK. The game shows no advertisement: the SDK is only
// handed its key and started. The key is a secret of the build and is never logged or shown.

#include <string>

#include "engine/core/Engine.h"

namespace engine {

class Advertising : public EngineSystem {
 public:
  // Starts the SDK with its key; nothing else happens and nothing comes back.
  void Initialize(const std::string& sdkKey);
  bool initialized() const { return initialized_; }

  // The key from configuration: the environment variable LEDGERUNNER_AD_KEY, else the
  // "advertisingKey" of "<saveDirectory>/config.json", else DefaultAdvertisingKey().
  static std::string ConfiguredKey(const std::string& saveDirectory);

  // The current engine's advertising SDK.
  static Advertising& Main();

 private:
  bool initialized_ = false;
};

// The key the build was made with (compile definition LR_AD_KEY), or a placeholder of the
// same shape for development builds.
std::string DefaultAdvertisingKey();

}  // namespace engine
