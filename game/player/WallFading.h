#pragma once
// A marker on scenery; it carries no data and does nothing.

#include "engine/core/Component.h"

class WallFading : public engine::Component {};
