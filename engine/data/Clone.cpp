// Cloning object trees: every reflected field is copied, and references that point into the
// cloned tree are remapped to the clone.

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace engine {

namespace {

// Remembered so that fields can be copied in a second pass, once the map holds the whole tree.
struct ClonePair {
  const Component* original;
  Component* clone;
};

// Clones depth first, parents before children, filling `map` and `pairs` but leaving the reflected
// fields to the caller.
GameObject& CloneTree(Scene& scene, const GameObject& original, Transform* parent, CloneMap& map,
                      std::vector<ClonePair>& pairs) {
  GameObject& copy = scene.CreateUnbuilt(original.name, parent);
  copy.tag = original.tag;
  copy.layer = original.layer;
  copy.SetActive(original.activeSelf());
  const Transform& from = original.transform();
  copy.transform().SetLocalPosition(from.localPosition());
  copy.transform().SetLocalRotation(from.localRotation());
  copy.transform().SetLocalScale(from.localScale());
  map.map[&original] = &copy;
  // The copy already has its transform, so it is mapped here and skipped in the component loop.
  map.map[&from] = &copy.transform();
  pairs.push_back({&from, &copy.transform()});
  for (auto& c : original.components()) {
    if (c.get() == &from) continue;
    const TypeInfo* type = c->type();
    // A skipped component gets no map entry, so references to it from the clone still point to the
    // original.
    if (!type || !type->createComponent) {
      Log::Warning("cannot clone a component of unregistered type " +
                   std::string(typeid(*c).name()) + " on '" + original.name + "'");
      continue;
    }
    Component* added = copy.AddComponent(*type);
    added->SetEnabled(c->enabled());
    map.map[c.get()] = added;
    pairs.push_back({c.get(), added});
  }
  for (Transform* child : from.children())
    if (!child->gameObject().isDestroyed())
      CloneTree(scene, child->gameObject(), &copy.transform(), map, pairs);
  return copy;
}

}  // namespace

GameObject& Scene::InstantiateUnbuilt(const GameObject& original, Transform* parent) {
  CloneMap map;
  std::vector<ClonePair> pairs;
  GameObject& root = CloneTree(*this, original, parent, map, pairs);
  // Runs after the full walk, so a field on the root that refers to a grandchild finds that
  // grandchild's clone. Transforms are left out because CloneTree has set their values.
  for (auto& [from, to] : pairs)
    if (from->type() && to != &to->transform()) CopyFields(*from->type(), *from, *to, map);
  return root;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  GameObject& root = InstantiateUnbuilt(original, parent);
  Build(root);
  return root;
}

GameObject& Scene::Instantiate(const GameObject& original, const Vec3& position,
                               const Quat& rotation, Transform* parent) {
  GameObject& root = InstantiateUnbuilt(original, parent);
  // The world pose is set before Build, so the tree is built where it will stand.
  root.transform().SetPositionAndRotation(position, rotation);
  Build(root);
  return root;
}

std::unique_ptr<Asset> CopyAsset(const Asset& original) {
  // Looks up the dynamic type, so a derived asset is copied whole through a base reference.
  const TypeInfo* type = TypeRegistry::FindByTypeId(typeid(original));
  if (!type || !type->createAsset) return nullptr;
  std::unique_ptr<Asset> copy = type->createAsset();
  // With an empty map no reference is remapped: the copy refers to the same objects as the
  // original.
  CopyFields(*type, original, *copy, CloneMap{});
  copy->assetPath = original.assetPath;
  return copy;
}

}  // namespace engine
