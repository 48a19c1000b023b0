/*
 * Turns JSON into scene objects in two passes: Create makes the tree of objects and components,
 * then ReadAll fills in their settings and fields, so that a reference may point to an object that
 * comes later in the JSON. LoadSceneJson runs both passes over a scene's list and calls Build on
 * the roots at the end; BuildTemplate runs them over one description and marks its root as a
 * template in between. A LoadContext carries the current place in the JSON through both passes for
 * error messages, and UndoOnFailure destroys the new roots when an exception leaves either
 * function.
 */
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"

namespace engine {

namespace {

// Create fails on a key that is not listed here, so a misspelled one is reported instead of being
// ignored. A new object key must be added here as well as in the error text there.
const std::initializer_list<std::string_view> kObjectKeys = {
    "name",     "tag",   "layer",      "active",   "position",
    "rotation", "scale", "components", "children", "template"};

// What pass two still has to read: an object's description and its components.
struct Pending {
  GameObject* object;
  // Points into the caller's JSON, which must stay alive and unchanged until ReadAll has run.
  const Json* desc;
  // The place in the JSON where Create met this object, so that errors in pass two name the right
  // spot.
  std::string pointer;
  std::vector<Component*> components;  // in the order of desc["components"]
};

class TreeReader {
 public:
  TreeReader(Scene& scene, LoadContext& ctx) : scene_(scene), ctx_(ctx) {}

  // Pass one: objects and components, no fields (references need the whole tree).
  GameObject& Create(const Json& desc, Transform* parent) {
    ctx_.Expect(desc, Json::value_t::object, "an object description");
    for (auto& [key, value] : desc.items()) {
      if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end()) {
        LoadContext::Step step(ctx_, key);
        ctx_.Fail("unknown key '" + key +
                  "' of an object (expected name, tag, layer, active, "
                  "position, rotation, scale, components, children or template)");
      }
    }
    // Named now: references to it by path are read in pass two.
    std::string name = "Object";
    if (desc.contains("name")) {
      LoadContext::Step step(ctx_, "name");
      ctx_.Expect(desc["name"], Json::value_t::string, "a string");
      name = desc["name"].get<std::string>();
    }
    GameObject* object = nullptr;
    const bool placed = desc.contains("template");
    if (placed) {
      LoadContext::Step step(ctx_, "template");
      const Json& source = desc["template"];
      // A template under construction may already be registered through onRoot, so resolving its
      // name here could yield the half-made tree.
      if (source.is_string() && ctx_.assets && ctx_.assets->IsBuildingTemplate(source))
        ctx_.Fail("template '" + source.get<std::string>() + "' contains itself");
      object = &scene_.InstantiateUnbuilt(*ctx_.ResolveObject(Json{{"template", source}}),
                                          parent);  // woken with the rest
      if (desc.contains("name")) object->name = name;
    } else {
      object = &scene_.CreateUnbuilt(name, parent);
    }
    // Emptied before it is called, so it fires for the first root and not again. It runs before
    // the components and children are made.
    if (!parent && onRoot) std::exchange(onRoot, {})(*object);
    Pending pending{object, &desc, ctx_.pointer(), {}};
    if (desc.contains("components")) {
      LoadContext::Step step(ctx_, "components");
      const Json& list = desc["components"];
      ctx_.Expect(list, Json::value_t::array, "an array of components");
      std::unordered_map<const TypeInfo*, int> listed;  // entries so far, per type
      for (size_t i = 0; i < list.size(); ++i) {
        LoadContext::Step item(ctx_, i);
        ctx_.Expect(list[i], Json::value_t::object, "a component");
        if (!list[i].contains("type") || !list[i]["type"].is_string())
          ctx_.Fail("a component needs a \"type\" name");
        std::string typeName = list[i]["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        LoadContext::Step typeStep(ctx_, "type");
        if (!type || type->kind != TypeKind::Component || !type->createComponent)
          ctx_.Fail("unknown component type '" + typeName + "'");
        Component* own = nullptr;
        if (typeName == "Transform") {
          own = &object->transform();
        } else if (placed) {
          // A placed template's n-th entry of a type sets the fields of its own n-th
          // component of that type; entries beyond those add components.
          int skip = listed[type]++;
          // Say the template has two components of a type and the entry list has three. The
          // entries get skip 0, 1 and 2: the first takes component one, the second passes it and
          // takes component two, the third runs off the end with own still null, and AddComponent
          // makes a new one.
          for (auto& c : object->components())
            if (c->type() == type && skip-- == 0) {
              own = c.get();
              break;
            }
        }
        // One push per entry keeps this list index for index with desc["components"], which Read
        // relies on.
        pending.components.push_back(own ? own : object->AddComponent(*type));
      }
    }
    // Queued before the children are made, so pass two reads a parent before its children. The
    // local `pending` is moved from here and must not be used below.
    pending_.push_back(std::move(pending));
    if (desc.contains("children")) {
      LoadContext::Step step(ctx_, "children");
      const Json& list = desc["children"];
      ctx_.Expect(list, Json::value_t::array, "an array of objects");
      for (size_t i = 0; i < list.size(); ++i) {
        LoadContext::Step item(ctx_, i);
        Create(list[i], &object->transform());
      }
    }
    return *object;
  }

  // Sees the first root object as soon as it exists (templates register themselves).
  std::function<void(GameObject&)> onRoot;

  // Pass two: object settings and component fields.
  void ReadAll() {
    for (Pending& p : pending_) {
      RestorePointer restore(ctx_, p.pointer);
      Read(p);
    }
  }

 private:
  // Swaps in the pointer saved for one object and puts the former one back on leaving, also when a
  // field's read throws.
  struct RestorePointer {
    RestorePointer(LoadContext& ctx, const std::string& pointer)
        : ctx_(ctx), saved_(ctx.pointer()) {
      ctx.SetPointer(pointer);
    }
    ~RestorePointer() { ctx_.SetPointer(saved_); }
    LoadContext& ctx_;
    std::string saved_;
  };

  void Read(Pending& p) {
    const Json& desc = *p.desc;
    GameObject& o = *p.object;
    // Leaves the target as it is when the key is absent, so defaults and the values of a placed
    // template survive.
    auto field = [&](const char* key, auto& target) {
      if (!desc.contains(key)) return;
      LoadContext::Step step(ctx_, key);
      Codec<std::remove_reference_t<decltype(target)>>::Read(target, desc[key], ctx_);
    };
    field("tag", o.tag);
    field("layer", o.layer);
    // Checked when the description sets a layer; one inherited from a template is not checked
    // again.
    if (desc.contains("layer") && (o.layer < 0 || o.layer > 31)) {
      LoadContext::Step step(ctx_, "layer");
      ctx_.Fail("a layer is a number from 0 to 31");
    }
    Transform& t = o.transform();
    // Starts from the current transform: a description that gives a position alone keeps the
    // rotation and scale the object already has.
    Vec3 position = t.localPosition(), scale = t.localScale();
    Quat rotation = t.localRotation();
    field("position", position);
    field("rotation", rotation);
    field("scale", scale);
    t.SetLocalPositionAndRotation(position, rotation);
    t.SetLocalScale(scale);
    bool active = true;
    field("active", active);
    if (desc.contains("active")) o.SetActive(active);
    if (!desc.contains("components")) return;
    LoadContext::Step step(ctx_, "components");
    for (size_t i = 0; i < p.components.size(); ++i) {
      LoadContext::Step item(ctx_, i);
      Component* c = p.components[i];
      const TypeInfo& type = *c->type();
      const Json& entry = desc["components"][i];
      // The two names passed last are keys of the entry that are not fields of the component:
      // "type" was used in pass one and "enabled" is read below.
      ReadFields(type, type.fromObject(c), c, entry, ctx_, {"type", "enabled"});
      // Any component may be authored switched off.
      if (entry.contains("enabled")) {
        LoadContext::Step enabledStep(ctx_, "enabled");
        bool enabled = true;
        Codec<bool>::Read(enabled, entry["enabled"], ctx_);
        c->SetEnabled(enabled);
      }
    }
  }

  Scene& scene_;
  LoadContext& ctx_;
  std::vector<Pending> pending_;
};

// Destroys what a load that failed had made so far, so that nothing half-read stays.
class UndoOnFailure {
 public:
  // Must be constructed before the load creates anything, because roots that exist at this point
  // are the ones the destructor spares.
  explicit UndoOnFailure(Scene& scene)
      : scene_(scene), before_(scene.roots()), failures_(std::uncaught_exceptions()) {}
  ~UndoOnFailure() {
    // Comparing counts tells a failure of this load from an exception that was already in flight
    // when it began. A plain test for a count above zero would also undo a load that succeeded
    // during such unwinding.
    if (std::uncaught_exceptions() <= failures_) return;
    // Walks a copy of the root list, so that destroying a root cannot disturb the loop.
    for (GameObject* root : std::vector<GameObject*>(scene_.roots()))
      if (std::find(before_.begin(), before_.end(), root) == before_.end()) scene_.Destroy(*root);
    if (templateRoot) scene_.Destroy(*templateRoot);
  }
  GameObject* templateRoot = nullptr;

 private:
  Scene& scene_;
  std::vector<GameObject*> before_;
  int failures_;
};

}  // namespace

void LoadSceneJson(Engine& engine, const Json& scene, const std::string& fileName) {
  Scene& target = engine.scene();
  LoadContext ctx;
  ctx.file = fileName;
  ctx.scene = &target;
  ctx.assets = &engine.System<AssetDatabase>();
  ctx.CheckNesting(scene);
  ctx.Expect(scene, Json::value_t::object, "a scene object");
  for (auto& [key, value] : scene.items()) {
    if (key != "settings" && key != "objects") {
      LoadContext::Step step(ctx, key);
      ctx.Fail("unknown key '" + key + "' of a scene (expected settings or objects)");
    }
  }
  if (scene.contains("settings")) {
    LoadContext::Step step(ctx, "settings");
    ctx.Expect(scene["settings"], Json::value_t::object, "an object");
  }
  UndoOnFailure undo(target);
  TreeReader reader(target, ctx);
  std::vector<GameObject*> roots;
  if (scene.contains("objects")) {
    LoadContext::Step step(ctx, "objects");
    const Json& list = scene["objects"];
    ctx.Expect(list, Json::value_t::array, "an array of objects");
    for (size_t i = 0; i < list.size(); ++i) {
      LoadContext::Step item(ctx, i);
      roots.push_back(&reader.Create(list[i], nullptr));
    }
  }
  reader.ReadAll();
  // Assigned after both passes, so a scene that fails to read leaves the former settings and
  // source path in place.
  if (scene.contains("settings")) target.settings = scene["settings"];
  target.sourcePath = fileName;
  // Every creation call of the scene runs before any first-frame call.
  for (GameObject* root : roots) target.Build(*root);
}

void LoadScene(Engine& engine, const std::string& path) {
  AssetDatabase& assets = engine.System<AssetDatabase>();
  LoadSceneJson(engine, assets.ReadJson(path), path);
}

GameObject& BuildTemplate(Scene& scene, const Json& desc, const std::string& fileName,
                          AssetDatabase& assets,
                          const std::function<void(GameObject&)>& onCreated) {
  LoadContext ctx;
  ctx.file = fileName;
  ctx.scene = &scene;
  ctx.assets = &assets;
  ctx.CheckNesting(desc);
  UndoOnFailure undo(scene);
  TreeReader reader(scene, ctx);
  reader.onRoot = [&](GameObject& root) {
    // Noted before the caller's callback runs, so that the root is known to the undo even if the
    // callback throws.
    undo.templateRoot = &root;
    if (onCreated) onCreated(root);
  };
  GameObject& root = reader.Create(desc, nullptr);
  scene.MakeTemplate(root);
  // Set before pass two, because that is when the object paths in a template are read, and they
  // start from this root.
  ctx.root = &root;
  reader.ReadAll();
  scene.Build(root);
  return root;
}

}  // namespace engine
