#pragma once
// An ordered list of calls: calls bound in data (a target object, a registered method, an
// optional constant argument) and listeners added by code. Invoking calls them all at once,
// bound calls first, each group in the order it was added.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Reflection.h"

namespace engine {

struct PersistentCall {
  Ref<GameObject> target;
  std::string component;  // type name; empty: the first component with the method
  std::string method;
  Value argument;
  bool hasArgument = false;
};

// Runs one bound call, handing `dynamic` to methods that take an argument when the call
// carries no constant one.
void InvokePersistent(const PersistentCall& call, const Value& dynamic);
void ReadPersistentCalls(std::vector<PersistentCall>& calls, const Json& j, LoadContext& ctx);

template <class... Args>
class EventList {
  static_assert(sizeof...(Args) <= 1, "event lists carry at most one argument");

 public:
  std::vector<PersistentCall> calls;

  void AddListener(std::function<void(Args...)> fn) {
    listeners_.push_back(std::make_shared<const Listener>(std::move(fn)));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) {
    Value dynamic = ToValue(args...);
    for (size_t i = 0; i < calls.size(); ++i) InvokePersistent(calls[i], dynamic);
    // Listeners may add or remove listeners: this invocation reaches those it began with, and
    // each stays alive while it runs.
    auto listeners = listeners_;
    for (auto& listener : listeners) (*listener)(args...);
  }

 private:
  static Value ToValue() { return std::monostate{}; }
  template <class A>
  static Value ToValue(const A& a) {
    if constexpr (std::is_same_v<A, bool>)
      return a;
    else if constexpr (std::is_enum_v<A> || std::is_integral_v<A>)
      return static_cast<int>(a);
    else if constexpr (std::is_floating_point_v<A>)
      return static_cast<float>(a);
    else if constexpr (std::is_convertible_v<A, std::string>)
      return std::string(a);
    else if constexpr (std::is_convertible_v<A, GameObject*>)
      return Ref<GameObject>(a);
    else
      return std::monostate{};
  }

  using Listener = std::function<void(Args...)>;
  std::vector<std::shared_ptr<const Listener>> listeners_;
};

template <class... Args>
struct Codec<EventList<Args...>> {
  static void Read(EventList<Args...>& v, const Json& j, LoadContext& ctx) {
    ReadPersistentCalls(v.calls, j, ctx);
  }
  static void Remap(EventList<Args...>& v, const CloneMap& map) {
    for (auto& c : v.calls) {
      Codec<Ref<GameObject>>::Remap(c.target, map);
      if (auto* object = std::get_if<Ref<GameObject>>(&c.argument))
        Codec<Ref<GameObject>>::Remap(*object, map);
    }
  }
};

}  // namespace engine
