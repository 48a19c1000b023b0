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

  if (saveDirectory.empty()) return DefaultAdvertisingKey();
  // The configuration is optional: whatever is wrong with it is named and the game plays on
  // with the built-in key. Messages name the file and the place but never quote it: the text
  // holds the secret.
  const std::string file = (std::filesystem::path(saveDirectory) / "config.json").string();
  auto fallBack = [&](const std::string& fault) {
    Log::Warning(file + ": " + fault + "; using the built-in advertising key");
    return DefaultAdvertisingKey();
  };
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) return DefaultAdvertisingKey();
  if (status.type() != std::filesystem::file_type::regular)
    return fallBack(error ? "cannot be read (" + error.message() + ")" : "is not a file");
  std::ifstream in(file);
  if (!in) return fallBack("cannot be read");
  nlohmann::json config;
  try {
    config = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    return fallBack("not valid JSON at byte " + std::to_string(e.byte));
  } catch (const nlohmann::json::exception&) {
    return fallBack("not valid JSON: a number is out of range");
  }
  if (!config.is_object()) return fallBack("expected an object");
  auto key = config.find("advertisingKey");
  if (key == config.end()) return DefaultAdvertisingKey();
  if (key->is_string() && !key->get<std::string>().empty()) return key->get<std::string>();
  return fallBack("/advertisingKey: expected a non-empty string");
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
