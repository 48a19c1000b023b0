#pragma once
// The ears of the scene, on the camera: spatial sounds are heard from its position and pan by
// its right side. The listener enabled last hears.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
