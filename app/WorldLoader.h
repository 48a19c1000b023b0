#pragma once

#include <string>

#include "engine/core/Engine.h"

// Loads the scene to play: a path below the assets folder, else a file path (absolute or from
// the current folder). Throws engine::LoadError naming the file and the place of a fault.
void LoadWorld(engine::Engine& engine, const std::string& path);
