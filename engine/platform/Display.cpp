/*
 * Finds the Display of whichever engine is current at the call.
 */
#include "engine/platform/Display.h"

namespace engine {

Display& Display::Main() {
  return Engine::Current().System<Display>();
}

}  // namespace engine
