#pragma once
// Colours over a span [0, 1]: keys at times, blended linearly between them and held beyond
// the first and the last. Authored as a list of keys, in any order:
//   [{"time": 0, "color": [0.1, 0.1, 0.2, 1]}, {"time": 0.5, "color": [1, 0.9, 0.8, 1]}]
// A gradient without keys is white; users may take it as "not authored" (empty()).

#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace engine {

struct GradientColorKey {
  float time = 0;
  Color color{1.0f};
};

class Gradient {
 public:
  Gradient() = default;
  explicit Gradient(std::vector<GradientColorKey> keys);

  Color Evaluate(float time) const;
  bool empty() const { return keys_.empty(); }
  const std::vector<GradientColorKey>& keys() const { return keys_; }
  void SetKeys(std::vector<GradientColorKey> keys);

 private:
  std::vector<GradientColorKey> keys_;  // by time
};

template <>
struct Codec<Gradient> {
  static void Read(Gradient& v, const Json& j, LoadContext& ctx);
  static void Remap(Gradient&, const CloneMap&) {}
};

}  // namespace engine
