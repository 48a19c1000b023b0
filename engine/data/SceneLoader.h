#pragma once
// Loads scenes and templates from JSON:
//
//   { "settings": {...},
//     "objects": [ { "name": "Player", "tag": "Player", "layer": 0, "active": true,
//                    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "Player", "maxHealth": 10 } ],
//                    "children": [ ... ] },
//                  { "template": "zombie_common", "name": "Zombie 1", "position": [4, 0, 2] } ] }
//
// References are object paths from the scene root ("HUD/HealthBar"), or inside a template
// from the template's root ("." is the root itself), or {"template": name}. Components listed
// on a placed template set the fields of the template's own components of those types.

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/Reflection.h"

namespace engine {

class AssetDatabase;

// Loads `path` (below the assets folder) into the engine's scene and wakes it.
// Throws LoadError naming the file and the place of the first fault; then nothing of the
// file stays in the scene and nothing of it has woken.
void LoadScene(Engine& engine, const std::string& path);
// Loads a scene from JSON text already read (tests).
void LoadSceneJson(Engine& engine, const Json& scene, const std::string& fileName);

// Builds an inactive template tree from its description. `onCreated` sees the root as soon as
// it exists, before its children and fields are read, so that a template may refer to itself.
// A failed build leaves nothing behind.
GameObject& BuildTemplate(Scene& scene, const Json& desc, const std::string& fileName,
                          AssetDatabase& assets,
                          const std::function<void(GameObject&)>& onCreated = {});

}  // namespace engine
