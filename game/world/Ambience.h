#pragma once
// The quiet bed of sound under the world: one looping source for the day and one for the
// night, cross-faded over `fadeSeconds` whenever the scene's night flag turns.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

class Ambience : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> day;
  engine::Ref<engine::AudioSource> night;
  float fadeSeconds = 4;

  void Start() override;
  void Update() override;

 private:
  void Apply();

  float dayVolume_ = 1;  // as authored: the fade scales these
  float nightVolume_ = 1;
  float nightShare_ = 0;  // 0 all day, 1 all night
};
