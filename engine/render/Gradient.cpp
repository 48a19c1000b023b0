/*
 * Keeps colour keys sorted by time, whether they come from code or from JSON, and blends between
 * the two neighbours of a requested time.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {

LR_STRUCT(GradientColorKey) {
  type.Field("time", &GradientColorKey::time);
  type.Field("color", &GradientColorKey::color);
}

Gradient::Gradient(std::vector<GradientColorKey> keys) {
  SetKeys(std::move(keys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> keys) {
  keys_ = std::move(keys);
  // Stable, so keys sharing a time keep their authored order and make a hard step from one colour
  // to the next.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
  if (keys_.empty()) return Color(1.0f);
  if (time <= keys_.front().time) return keys_.front().color;
  for (size_t i = 1; i < keys_.size(); ++i) {
    const GradientColorKey& a = keys_[i - 1];
    const GradientColorKey& b = keys_[i];
    // For keys at 0.2 and 0.6, time 0.3 blends by 0.1 / 0.4 = 0.25. Keys of equal time never
    // divide by zero, as the earlier one has already answered.
    if (time <= b.time) return Lerp(a.color, b.color, (time - a.time) / (b.time - a.time));
  }
  return keys_.back().color;
}

void Codec<Gradient>::Read(Gradient& v, const Json& j, LoadContext& ctx) {
  std::vector<GradientColorKey> keys;
  Codec<std::vector<GradientColorKey>>::Read(keys, j, ctx);
  for (size_t i = 0; i < keys.size(); ++i)
    if (!(keys[i].time >= 0 && keys[i].time <= 1)) {
      LoadContext::Step index(ctx, i);
      LoadContext::Step time(ctx, "time");
      ctx.Fail("a gradient key's time lies in [0, 1], found " + std::to_string(keys[i].time));
    }
  v.SetKeys(std::move(keys));
}

}  // namespace engine
