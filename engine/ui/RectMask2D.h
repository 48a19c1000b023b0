#pragma once
// Clips the elements below it to its rectangle, for drawing and for pointer hits (the
// viewport of a scroll view).

#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
