#include "game/core/GenerateGUID.h"

#include <random>

#include "engine/data/Reflection.h"

LR_COMPONENT(GenerateGUID) {
  type.Field("uniqueGuidID", &GenerateGUID::uniqueGuidID);
  type.Method("GenerateGUIDNum", &GenerateGUID::GenerateGUIDNum);
}

void GenerateGUID::GenerateGUIDNum() {
  // Not the game's seeded random numbers: those repeat from run to run, and identifiers made
  // in two sessions must never collide.
  std::random_device device;
  for (auto& byte : guidID) byte = static_cast<uint8_t>(device() & 0xff);
  guidID[6] = static_cast<uint8_t>((guidID[6] & 0x0f) | 0x40);  // version 4
  guidID[8] = static_cast<uint8_t>((guidID[8] & 0x3f) | 0x80);  // RFC 4122 variant

  constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < guidID.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[guidID[i] >> 4];
    text += kHex[guidID[i] & 0x0f];
  }
  uniqueGuidID = text;
}
