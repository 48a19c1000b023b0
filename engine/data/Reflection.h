#pragma once
// Reflection of the fields that authored data fills and the methods it binds by name.
// Each type registers itself next to its class:
//
//   LR_COMPONENT(Player) {
//     type.Field("maxHealth", &Player::maxHealth);
//     type.Method("UseSpecial", &Player::UseSpecial);
//     type.ExecutionOrder(10);  // optional: after the components of order 0
//   }
//
// Loading, cloning and binding then need no hand-written cases per type.

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;
class Scene;
class AssetDatabase;
class LoadContext;

// An authored file that failed to load; the message names the file, the place and the fault.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Shared, read-only authored data (items, recipes, controllers...). Lives as long as its
// asset database.
class Asset : public Object {
 public:
  std::string assetPath;  // relative to the assets folder

  // Called once every field is read, to check that they fit together (names that refer to
  // each other...); fails through ctx.Fail after ctx.SetPointer to the faulty place.
  virtual void OnLoaded(LoadContext& /*ctx*/) {}
};

// A constant argument or an event payload handed to a bound method.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

// Where a value being read sits, and how references in it are found.
class LoadContext {
 public:
  std::string file;
  Scene* scene = nullptr;
  GameObject* root = nullptr;  // references resolve below this root (templates), else scene
  AssetDatabase* assets = nullptr;

  // Appends a step to the JSON pointer for as long as the guard lives.
  class Step {
   public:
    Step(LoadContext& ctx, std::string_view token);
    Step(LoadContext& ctx, size_t index);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    LoadContext& ctx_;
    size_t size_;
  };

  const std::string& pointer() const { return pointer_; }
  void SetPointer(std::string pointer) { pointer_ = std::move(pointer); }
  [[noreturn]] void Fail(const std::string& what) const;
  void Expect(const Json& j, Json::value_t type, const char* what) const;
  // Fails at the first place of `document` nested deeper than kMaxNesting arrays and objects:
  // the loaders walk trees recursively and a stack has an end.
  void CheckNesting(const Json& document) const;
  static constexpr size_t kMaxNesting = 256;

  GameObject* ResolveObject(const Json& j);  // a path, or {"template": name}
  Value ReadValue(const Json& j);

 private:
  std::string pointer_;
};

// Maps original objects and components to their clones while a tree is cloned.
struct CloneMap {
  std::unordered_map<const Object*, Object*> map;
  Object* Find(const Object* original) const {
    auto it = map.find(original);
    return it == map.end() ? nullptr : it->second;
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(void* self, const Json& j, LoadContext& ctx)> read;
  std::function<void(const void* src, void* dst, const CloneMap& map)> copy;
};

struct MethodInfo {
  std::string name;
  bool takesArgument = false;
  std::function<void(Object& self, const Value& arg)> call;
};

enum class TypeKind { Component, Asset, Struct };

struct TypeInfo {
  std::string name;
  TypeKind kind = TypeKind::Struct;
  std::type_index id = typeid(void);
  std::type_index baseId = typeid(void);
  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<std::unique_ptr<Asset>()> createAsset;
  std::function<void*(Object*)> fromObject;  // the object as this type's pointer
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::optional<int> executionOrder;  // unset: the base's, else 0
  // A component type that overrides a trigger or collision call; contacts are not sent to
  // the others.
  bool hearsContacts = true;
  // Which per-frame calls the type overrides; the scene makes only those.
  bool hasFixedUpdate = true;
  bool hasUpdate = true;
  bool hasLateUpdate = true;

  std::unique_ptr<Component> create() const { return createComponent(); }
  const TypeInfo* base() const;
  // Where the type's first-frame, per-frame, after-all-frames and physics-step calls come in
  // a frame: lower first, and in scene order among equals.
  int ExecutionOrder() const;
  // Walks own and inherited fields; `self` is passed as the declaring type's pointer.
  const FieldInfo* FindField(std::string_view n, const TypeInfo** declaring = nullptr) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  bool IsA(std::type_index other) const;
};

class TypeRegistry {
 public:
  static TypeInfo& Add(TypeInfo info);
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* FindByTypeId(std::type_index id);
};

// Reads every field of `info` present in `j` into the object; unknown keys are errors.
// `skip` lists keys that the caller handles itself.
void ReadFields(const TypeInfo& info, void* self, Object* asObject, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> skip = {});
// Copies every reflected field from src to dst, remapping references.
void CopyFields(const TypeInfo& info, const Object& src, Object& dst, const CloneMap& map);
// A fresh copy of a data asset of a registered type, every field copied, for code that
// changes its copy (a quest counting) and not the authored one; nullptr for an unregistered type.
std::unique_ptr<Asset> CopyAsset(const Asset& original);

// ---- Enumerations: names for authored data ----

template <class E>
struct EnumNames {
  static inline std::vector<std::pair<std::string, int>> entries;
};

template <class E>
bool RegisterEnum(std::initializer_list<std::pair<const char*, E>> names) {
  for (auto& [n, v] : names) EnumNames<E>::entries.emplace_back(n, static_cast<int>(v));
  return true;
}

template <class E>
std::string EnumName(E value) {
  for (auto& [n, v] : EnumNames<E>::entries)
    if (v == static_cast<int>(value)) return n;
  return std::to_string(static_cast<int>(value));
}

// ---- Field codecs: how each kind of field is read and remapped ----

template <class T, class = void>
struct Codec {
  // Structs registered with LR_STRUCT.
  static void Read(T& v, const Json& j, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::FindByTypeId(typeid(T));
    if (!info) ctx.Fail(std::string("type cannot be loaded: ") + typeid(T).name());
    ctx.Expect(j, Json::value_t::object, "an object");
    ReadFields(*info, &v, nullptr, j, ctx);
  }
  static void Remap(T& v, const CloneMap& map) {
    if (const TypeInfo* info = TypeRegistry::FindByTypeId(typeid(T)))
      for (auto& f : info->fields) f.copy(&v, &v, map);
  }
};

// A number from data as the field's type: finite, whole for whole types, and within the
// type's range, or the load fails naming that range.
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) T
    ReadNumber(const Json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail(std::string("expected a number, found ") + j.type_name());
  using Limits = std::numeric_limits<T>;
  if constexpr (std::is_integral_v<T>) {
    const std::string range =
        " from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
    if (j.is_number_unsigned()) {
      if (std::in_range<T>(j.get<uint64_t>())) return static_cast<T>(j.get<uint64_t>());
    } else if (j.is_number_integer()) {
      if (std::in_range<T>(j.get<int64_t>())) return static_cast<T>(j.get<int64_t>());
    } else {
      const double d = j.get<double>();
      if (d != std::floor(d)) ctx.Fail("expected a whole number, found " + j.dump());
      // 2^digits is exact as a double, where the type's largest value may not be.
      const double end = std::ldexp(1.0, Limits::digits);
      if (d >= (Limits::is_signed ? -end : 0.0) && d < end) return static_cast<T>(d);
    }
    ctx.Fail("expected a whole number" + range + ", found " + j.dump());
  } else {
    const double d = j.get<double>();
    if (std::isfinite(d) && std::fabs(d) <= double(Limits::max())) return static_cast<T>(d);
    char range[64];
    std::snprintf(range, sizeof range, "%.2g to %.2g", -double(Limits::max()),
                  double(Limits::max()));
    ctx.Fail(std::string("expected a number from ") + range + ", found " + j.dump());
  }
}

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static void Read(T& v, const Json& j, LoadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
      ctx.Expect(j, Json::value_t::boolean, "true or false");
      v = j.get<bool>();
    } else {
      v = ReadNumber<T>(j, ctx);
    }
  }
  static void Remap(T&, const CloneMap&) {}
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& v, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
      v = static_cast<E>(ReadNumber<int>(j, ctx));
      return;
    }
    if (!j.is_string()) ctx.Fail(std::string("expected a name or number, found ") + j.type_name());
    for (auto& [n, value] : EnumNames<E>::entries)
      if (n == j.get<std::string>()) {
        v = static_cast<E>(value);
        return;
      }
    std::string known;
    for (auto& [n, value] : EnumNames<E>::entries) known += (known.empty() ? "" : ", ") + n;
    ctx.Fail("unknown name '" + j.get<std::string>() + "' (expected one of: " + known + ")");
  }
  static void Remap(E&, const CloneMap&) {}
};

template <>
struct Codec<std::string> {
  static void Read(std::string& v, const Json& j, LoadContext& ctx) {
    ctx.Expect(j, Json::value_t::string, "a string");
    v = j.get<std::string>();
  }
  static void Remap(std::string&, const CloneMap&) {}
};

template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
  static void Read(glm::vec<N, float, glm::defaultp>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N ||
        !std::all_of(j.begin(), j.end(), [](auto& e) { return e.is_number(); }))
      ctx.Fail("expected an array of " + std::to_string(N) + " numbers, found " + j.dump());
    for (glm::length_t i = 0; i < N; ++i) {
      LoadContext::Step step(ctx, size_t(i));
      v[i] = ReadNumber<float>(j[i], ctx);
    }
  }
  static void Remap(glm::vec<N, float, glm::defaultp>&, const CloneMap&) {}
};

// Rotations are authored as Euler angles in degrees.
template <>
struct Codec<Quat> {
  static void Read(Quat& v, const Json& j, LoadContext& ctx) {
    Vec3 e;
    Codec<Vec3>::Read(e, j, ctx);
    v = Euler(e);
  }
  static void Remap(Quat&, const CloneMap&) {}
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    ctx.Expect(j, Json::value_t::array, "an array");
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Step step(ctx, i);
      Codec<T>::Read(v[i], j[i], ctx);
    }
  }
  static void Remap(std::vector<T>& v, const CloneMap& map) {
    for (auto& e : v) Codec<T>::Remap(e, map);
  }
};

// Specialisations of std::vector<bool> cannot bind references; read them through a copy.
template <>
struct Codec<std::vector<bool>> {
  static void Read(std::vector<bool>& v, const Json& j, LoadContext& ctx) {
    ctx.Expect(j, Json::value_t::array, "an array");
    v.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Step step(ctx, i);
      bool b = false;
      Codec<bool>::Read(b, j[i], ctx);
      v.push_back(b);
    }
  }
  static void Remap(std::vector<bool>&, const CloneMap&) {}
};

template <class T, size_t N>
struct Codec<std::array<T, N>> {
  static void Read(std::array<T, N>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N)
      ctx.Fail("expected an array of " + std::to_string(N) + " values, found " + j.dump());
    for (size_t i = 0; i < N; ++i) {
      LoadContext::Step step(ctx, i);
      Codec<T>::Read(v[i], j[i], ctx);
    }
  }
  static void Remap(std::array<T, N>& v, const CloneMap& map) {
    for (auto& e : v) Codec<T>::Remap(e, map);
  }
};

// A reference to an object: a path in the scene (below the template root inside a
// template), or {"template": name}. null is no reference.
template <>
struct Codec<Ref<GameObject>> {
  static void Read(Ref<GameObject>& v, const Json& j, LoadContext& ctx) {
    v = ctx.ResolveObject(j);
  }
  static void Remap(Ref<GameObject>& v, const CloneMap& map) {
    if (Object* clone = map.Find(v.Get())) v = static_cast<GameObject*>(clone);
  }
};

// A reference to a component: the path of its object; the first component of the type there.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(Ref<T>& v, const Json& j, LoadContext& ctx) {
    GameObject* o = ctx.ResolveObject(j);
    if (!o) {
      v = nullptr;
      return;
    }
    T* c = o->GetComponent<T>();
    if (!c) {
      const TypeInfo* info = TypeRegistry::FindByTypeId(typeid(T));
      ctx.Fail("object '" + o->name + "' has no " + (info ? info->name : typeid(T).name()));
    }
    v = c;
  }
  static void Remap(Ref<T>& v, const CloneMap& map) {
    if (Object* clone = map.Find(v.Get())) v = dynamic_cast<T*>(clone);
  }
};

// The asset at the path `j` (null for none), checked to be an `expected` (AssetDatabase.cpp).
Asset* ReadAssetReference(const Json& j, LoadContext& ctx, std::type_index expected);

// A data asset: its path in the assets folder.
template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(T*& v, const Json& j, LoadContext& ctx) {
    v = static_cast<T*>(ReadAssetReference(j, ctx, typeid(T)));
  }
  static void Remap(T*&, const CloneMap&) {}
};

// ---- Type builder ----

// Components that measure the player's input run before those of the default order, so that
// what reads it sees this frame's.
constexpr int kInputExecutionOrder = -100;

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class Owner>
  requires std::is_base_of_v<Owner, C> TypeBuilder& Field(std::string name, M Owner::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](void* self, const Json& j, LoadContext& ctx) {
      Codec<M>::Read(static_cast<C*>(self)->*member, j, ctx);
    };
    f.copy = [member](const void* src, void* dst, const CloneMap& map) {
      M& out = static_cast<C*>(dst)->*member;
      if (src != dst) out = static_cast<const C*>(src)->*member;
      Codec<M>::Remap(out, map);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class Owner, class... A>
  requires std::is_base_of_v<Owner, C> TypeBuilder& Method(std::string name,
                                                           void (Owner::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "bound methods take at most one argument");
    MethodInfo m;
    m.name = std::move(name);
    m.takesArgument = sizeof...(A) == 1;
    m.call = [fn](Object& self, const Value& arg) {
      C& c = static_cast<C&>(self);
      if constexpr (sizeof...(A) == 0) {
        (c.*fn)();
      } else {
        (c.*fn)(Convert<std::remove_cvref_t<A>...>(arg));
      }
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  TypeBuilder& ExecutionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }

  template <class B>
  requires std::is_base_of_v<B, C> TypeBuilder& Base() {
    info_.baseId = typeid(B);
    return *this;
  }

  template <class A>
  static A Convert(const Value& v) {
    if constexpr (std::is_same_v<A, bool>) {
      if (auto* b = std::get_if<bool>(&v)) return *b;
      if (auto* i = std::get_if<int>(&v)) return *i != 0;
      return false;
    } else if constexpr (std::is_enum_v<A> || std::is_integral_v<A>) {
      if (auto* i = std::get_if<int>(&v)) return static_cast<A>(*i);
      if (auto* f = std::get_if<float>(&v)) return static_cast<A>(*f);
      if constexpr (std::is_enum_v<A>)
        if (auto* s = std::get_if<std::string>(&v))
          for (auto& [n, value] : EnumNames<A>::entries)
            if (n == *s) return static_cast<A>(value);
      return A{};
    } else if constexpr (std::is_floating_point_v<A>) {
      if (auto* f = std::get_if<float>(&v)) return static_cast<A>(*f);
      if (auto* i = std::get_if<int>(&v)) return static_cast<A>(*i);
      return A{};
    } else if constexpr (std::is_same_v<A, std::string>) {
      if (auto* s = std::get_if<std::string>(&v)) return *s;
      return {};
    } else if constexpr (std::is_same_v<A, GameObject*>) {
      if (auto* r = std::get_if<Ref<GameObject>>(&v)) return r->Get();
      return nullptr;
    } else {
      static_assert(sizeof(A) == 0, "unsupported argument type for a bound method");
    }
  }

 private:
  TypeInfo& info_;
};

// The class whose member `&C::call` names, for a call taking A...: Component when C and its
// bases leave the call as Component has it. Overload resolution picks the one signature, so a
// type adding an overload of another signature still inherits the call.
template <class... A>
struct CallDeclarer {
  template <class T>
  static T* Of(void (T::*)(A...));
};
// Whether C, or a base between it and Component, declares `call` (taking the types after it).
// A call C cannot name plainly (private, ambiguous) counts as declared, so it is still made.
#define LR_DECLARES_CALL(C, call, ...)                                                      \
  (!requires {                                                                              \
    requires std::is_same_v<decltype(CallDeclarer<__VA_ARGS__>::Of(&C::call)), Component*>; \
  })

template <class C>
constexpr bool HearsContacts() {
  return LR_DECLARES_CALL(C, OnTriggerEnter, Collider&) ||
         LR_DECLARES_CALL(C, OnTriggerStay, Collider&) ||
         LR_DECLARES_CALL(C, OnTriggerExit, Collider&) ||
         LR_DECLARES_CALL(C, OnCollisionEnter, const Collision&) ||
         LR_DECLARES_CALL(C, OnCollisionStay, const Collision&) ||
         LR_DECLARES_CALL(C, OnCollisionExit, const Collision&);
}

template <class C>
bool RegisterType(const char* name, TypeKind kind, void (*reflect)(TypeBuilder<C>&)) {
  TypeInfo info;
  info.name = name;
  info.kind = kind;
  info.id = typeid(C);
  if constexpr (std::is_base_of_v<Component, C> && std::is_default_constructible_v<C> &&
                !std::is_abstract_v<C>)
    info.createComponent = [] { return std::unique_ptr<Component>(new C()); };
  if constexpr (std::is_base_of_v<Asset, C> && std::is_default_constructible_v<C> &&
                !std::is_abstract_v<C>)
    info.createAsset = [] { return std::unique_ptr<Asset>(new C()); };
  if constexpr (std::is_base_of_v<Component, C>) {
    info.hearsContacts = HearsContacts<C>();
    info.hasFixedUpdate = LR_DECLARES_CALL(C, FixedUpdate);
    info.hasUpdate = LR_DECLARES_CALL(C, Update);
    info.hasLateUpdate = LR_DECLARES_CALL(C, LateUpdate);
  }
  if constexpr (std::is_base_of_v<Object, C>)
    info.fromObject = [](Object* o) -> void* { return static_cast<C*>(o); };
  TypeInfo& added = TypeRegistry::Add(std::move(info));
  TypeBuilder<C> builder(added);
  reflect(builder);
  return true;
}

}  // namespace engine

#define LR_CONCAT_(a, b) a##b
#define LR_CONCAT(a, b) LR_CONCAT_(a, b)
#define LR_REFLECT_(T, NAME, KIND, N)                                                       \
  static void LR_CONCAT(lrReflect_, N)(::engine::TypeBuilder<T> & type);                    \
  [[maybe_unused]] static const bool LR_CONCAT(lrRegistered_, N) =                          \
      ::engine::RegisterType<T>(NAME, ::engine::TypeKind::KIND, &LR_CONCAT(lrReflect_, N)); \
  static void LR_CONCAT(lrReflect_, N)([[maybe_unused]] ::engine::TypeBuilder<T> & type)

// Registers a component type with the fields and methods listed in the following block.
#define LR_COMPONENT(T) LR_REFLECT_(T, #T, Component, __COUNTER__)
// Registers a data asset type.
#define LR_ASSET(T) LR_REFLECT_(T, #T, Asset, __COUNTER__)
// Registers a plain struct used as a field (a table row, a setting block).
#define LR_STRUCT(T) LR_REFLECT_(T, #T, Struct, __COUNTER__)
// Registers the names of an enumeration's members for authored data.
#define LR_ENUM(E, ...)                                                \
  [[maybe_unused]] static const bool LR_CONCAT(lrEnum_, __COUNTER__) = \
      ::engine::RegisterEnum<E>({__VA_ARGS__})
