/*
 * Keeps the process-wide registry of reflected types and uses it to read fields from JSON and copy
 * them between objects. Lookups on a TypeInfo start at the type itself and climb through its
 * bases, each found in the registry by id. During a load, LoadContext carries the file and a JSON
 * pointer to the current place; Step objects lengthen the pointer for the span of a nested read,
 * so that Fail can name where it happened.
 */
#include "engine/data/Reflection.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"

namespace engine {

namespace {
struct Registry {
  // Owns the infos. Each has its own heap allocation, so the pointers in the two maps stay valid
  // when the vector grows.
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::string, TypeInfo*> byName;
  std::unordered_map<std::type_index, TypeInfo*> byId;
};
Registry& R() {
  // Built on first use, so types can register during static initialization whatever order the
  // files are initialized in.
  static Registry registry;
  return registry;
}

// JSON pointer escaping of one reference token.
std::string Escape(std::string_view token) {
  std::string out;
  for (char c : token) {
    // The name "a/b~c" becomes "a~1b~0c". Working on the input one character at a time keeps an
    // added "~" from being escaped again.
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}
}  // namespace

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  TypeInfo* raw = owned.get();
  R().types.push_back(std::move(owned));
  // A second type with the same name or id takes over the lookup, while the earlier info stays
  // alive for whoever holds it.
  R().byName[raw->name] = raw;
  R().byId[raw->id] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto it = R().byName.find(std::string(name));
  return it == R().byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByTypeId(std::type_index id) {
  auto it = R().byId.find(id);
  return it == R().byId.end() ? nullptr : it->second;
}

const TypeInfo* TypeInfo::base() const {
  // The id of void marks a type without a base. An unregistered base also gives null, which ends
  // the walks up the chain there.
  return baseId == std::type_index(typeid(void)) ? nullptr : TypeRegistry::FindByTypeId(baseId);
}

int TypeInfo::ExecutionOrder() const {
  // The nearest type that sets an order decides: a type without one under a base with -10 gets
  // -10. With none set, the order is 0.
  for (const TypeInfo* t = this; t; t = t->base())
    if (t->executionOrder) return *t->executionOrder;
  return 0;
}

const FieldInfo* TypeInfo::FindField(std::string_view n, const TypeInfo** declaring) const {
  // Searching from the derived type upwards lets its field hide a base field of the same name.
  // When nothing matches, declaring is left untouched.
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& f : t->fields)
      if (f.name == n) {
        if (declaring) *declaring = t;
        return &f;
      }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

bool TypeInfo::IsA(std::type_index other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t->id == other) return true;
  return false;
}

LoadContext::Step::Step(LoadContext& ctx, std::string_view token)
    : ctx_(ctx), size_(ctx.pointer_.size()) {
  // The length before the addition was saved in size_, which is what the destructor cuts back to.
  // Steps must therefore end in reverse order, as nested scopes ensure.
  ctx_.pointer_ += '/';
  ctx_.pointer_ += Escape(token);
}

LoadContext::Step::Step(LoadContext& ctx, size_t index) : ctx_(ctx), size_(ctx.pointer_.size()) {
  ctx_.pointer_ += '/';
  ctx_.pointer_ += std::to_string(index);
}

LoadContext::Step::~Step() {
  // Also runs while an exception unwinds; Fail has built its message by then, so the place is not
  // lost.
  ctx_.pointer_.resize(size_);
}

void LoadContext::Fail(const std::string& what) const {
  // Gives, for example, "items/a.json: at /type: expected a type name, found number".
  throw LoadError(file + ": at " + (pointer_.empty() ? "/" : pointer_) + ": " + what);
}

void LoadContext::Expect(const Json& j, Json::value_t type, const char* what) const {
  // The match is exact: the library parses 5 as number_unsigned, which does not equal
  // number_integer.
  if (j.type() != type) Fail(std::string("expected ") + what + ", found " + j.type_name());
}

void LoadContext::CheckNesting(const Json& document) const {
  // Walked with a stack of its own, for the same reason.
  struct Level {
    const Json* node;
    Json::const_iterator next;
    size_t index = 0;
    std::string token;  // of the member being walked
  };
  std::vector<Level> path;
  if (document.is_structured()) path.push_back({&document, document.cbegin(), 0, {}});
  while (!path.empty()) {
    Level& level = path.back();
    if (level.next == level.node->cend()) {
      path.pop_back();
      continue;
    }
    const Json& member = *level.next;
    // Kept in the level because the iterator moves on next, and the error below needs the names
    // along the whole path.
    level.token = level.node->is_object() ? Escape(level.next.key()) : std::to_string(level.index);
    // Advanced before the push at the end of the loop, which may move the levels in memory and
    // leave this reference dangling. member points into the document and is unaffected.
    ++level.next;
    ++level.index;
    if (!member.is_structured()) continue;
    // path holds the levels already open, so a further array or object would be one more: with a
    // limit of 2, the third level fails.
    if (path.size() >= kMaxNesting) {
      LoadContext at = *this;
      for (const Level& l : path) at.pointer_ += '/' + l.token;
      at.Fail("nested too deeply (more than " + std::to_string(kMaxNesting) +
              " levels of arrays and objects)");
    }
    path.push_back({&member, member.cbegin(), 0, {}});
  }
}

GameObject* LoadContext::ResolveObject(const Json& j) {
  if (j.is_null()) return nullptr;
  if (j.is_object()) {
    // The template form must have exactly that one member; anything extra is refused.
    if (j.size() != 1 || !j.contains("template") || !j["template"].is_string())
      Fail("expected an object path or {\"template\": name}, found " + j.dump());
    if (!assets) Fail("templates cannot be referenced here");
    // May read and build the template right here, in the middle of the current load.
    return &assets->LoadTemplate(j["template"].get<std::string>());
  }
  if (!j.is_string()) Fail(std::string("expected an object path, found ") + j.type_name());
  const std::string path = j.get<std::string>();
  GameObject* found = nullptr;
  // While a root is set, paths are resolved below it and the scene is not searched, so a template
  // cannot pick up a scene object by path.
  if (root) {
    if (path == "." || path.empty())
      found = root;
    else if (Transform* t = root->transform().Find(path))
      found = &t->gameObject();
  } else if (scene) {
    found = scene->Find(path);
  }
  if (!found)
    Fail("no object at path '" + path + "'" + (root ? " in template '" + root->name + "'" : ""));
  return found;
}

Value LoadContext::ReadValue(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return std::monostate{};
    case Json::value_t::boolean:
      return j.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      // The way the number is written decides its type: 3 becomes an int, 3.0 a float.
      return ReadNumber<int>(j, *this);
    case Json::value_t::number_float:
      return ReadNumber<float>(j, *this);
    case Json::value_t::string:
      return j.get<std::string>();
    case Json::value_t::object:
      // An object without an "object" member falls through to the error; {"object": null} gives an
      // empty reference.
      if (j.contains("object")) {
        LoadContext::Step step(*this, "object");
        return Ref<GameObject>(ResolveObject(j["object"]));
      }
      [[fallthrough]];
    default:
      Fail("expected a number, string, true/false, null or {\"object\": path}");
  }
}

void ReadFields(const TypeInfo& info, void* self, Object* asObject, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> skip) {
  // Only members present in the JSON are written, so other fields keep the values they had. An
  // error part way leaves the earlier fields already changed.
  for (auto& [key, value] : j.items()) {
    // Skipped keys are those the caller handles itself, such as "type" in LoadAsset.
    if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    LoadContext::Step step(ctx, key);
    const TypeInfo* declaring = &info;
    const FieldInfo* field = info.FindField(key, &declaring);
    if (!field) ctx.Fail("unknown field '" + key + "' of " + info.name);
    // A field's reader expects a pointer to the type that declares it, and a base part may lie at
    // another address within the object. Without an Object to convert from, self is used as it is.
    void* target = declaring != &info && asObject ? declaring->fromObject(asObject) : self;
    field->read(target, value, ctx);
  }
}

void CopyFields(const TypeInfo& info, const Object& src, Object& dst, const CloneMap& map) {
  for (const TypeInfo* t = &info; t; t = t->base()) {
    // A type without a conversion is passed over, but its bases are still copied.
    if (!t->fromObject) continue;
    // fromObject takes a non-const Object, hence the cast on the source.
    void* from = t->fromObject(const_cast<Object*>(&src));
    void* to = t->fromObject(&dst);
    for (auto& f : t->fields) f.copy(from, to, map);
  }
}

}  // namespace engine
