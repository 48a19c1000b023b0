#pragma once
// Gives a one-time object its stable identifier, authored once and kept with the scene.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class GenerateGUID : public engine::Component {
 public:
  using GUID = std::array<uint8_t, 16>;

  std::string uniqueGuidID;
  GUID guidID{};

  // Editor operation: a new random identifier, 8-4-4-4-12 lower-case hexadecimal digits.
  void GenerateGUIDNum();
};
