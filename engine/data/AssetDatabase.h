#pragma once
// Authored data read from the assets folder: data assets (cached, shared by reference) and
// templates (object trees cloned by Instantiate).

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/Reflection.h"

namespace engine {

class AssetDatabase : public EngineSystem {
 public:
  // The folder assets are read from; empty means the engine's assetsDirectory.
  std::string root;

  template <class T>
  T* Load(const std::string& path) {
    Asset* a = LoadAsset(path, typeid(T));
    return static_cast<T*>(a);
  }
  // Throws LoadError naming the file and place when the asset is missing or broken, or is
  // not of the expected type.
  Asset* LoadAsset(const std::string& path, std::type_index expected);
  // Every asset file in a folder (sorted by path), e.g. all items.
  std::vector<Asset*> LoadFolder(const std::string& folder, std::type_index expected);
  // The template "templates/<name>.json", loaded once per scene.
  GameObject& LoadTemplate(const std::string& name);
  // True while the template is being read: placing it then would place it inside itself.
  bool IsBuildingTemplate(const std::string& name) const;

  // Parses a JSON file below the root; syntax errors name the line and column.
  Json ReadJson(const std::string& path) const;
  std::string FullPath(const std::string& path) const;

 private:
  std::unordered_map<std::string, std::unique_ptr<Asset>> assets_;
  std::vector<std::string> loading_;            // read by the load under way, outermost first
  std::vector<std::unique_ptr<Asset>> broken_;  // from failed loads: not served, not freed
  std::unordered_map<std::string, Ref<GameObject>> templates_;
  std::vector<std::string> building_;
};

}  // namespace engine
