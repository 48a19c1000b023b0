#include "engine/platform/Advertising.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

void Advertising::Initialize(const std::string& sdkKey) {
  // The real SDK would take the key here; the stub only notes that start-up happened.
  (void)sdkKey;
  initialized_ = true;
}

Advertising& Advertising::Main() {
  return Engine::Current().System<Advertising>();
}

std::string Advertising::ConfiguredKey(const std::string& saveDirectory) {
  if (const char* fromEnvironment = std::getenv("LEDGERUNNER_AD_KEY"))
    if (*fromEnvironment) return fromEnvironment;

  if (!saveDirectory.empty()) {
    const std::string file = (std::filesystem::path(saveDirectory) / "config.json").string();
    std::ifstream in(file);
    if (in) {
      // Messages name the file and the place but never quote it: the text holds the secret.
      nlohmann::json config;
      try {
        config = nlohmann::json::parse(in);
      } catch (const nlohmann::json::parse_error& e) {
        Log::Warning(file + ": not valid JSON at byte " + std::to_string(e.byte) +
                     "; using the built-in advertising key");
        return DefaultAdvertisingKey();
      }
      if (!config.is_object()) {
        Log::Warning(file + ": expected an object; using the built-in advertising key");
      } else if (auto key = config.find("advertisingKey"); key != config.end()) {
        if (key->is_string() && !key->get<std::string>().empty()) return key->get<std::string>();
        Log::Warning(file +
                     ": /advertisingKey: expected a non-empty string; using the built-in key");
      }
    }
  }
  return DefaultAdvertisingKey();
}

std::string DefaultAdvertisingKey() {
#ifdef LR_AD_KEY
  return LR_AD_KEY;
#else
  constexpr std::string_view kPlaceholder =
      "ledgerunner_placeholder_advertising_key_set_LR_AD_KEY_for_release_builds_0123456789abc";
  static_assert(kPlaceholder.size() == 86, "the SDK expects an 86-character key");
  return std::string(kPlaceholder);
#endif
}

}  // namespace engine
