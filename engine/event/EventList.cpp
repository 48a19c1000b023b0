/*
 * Turns JSON descriptions of bound calls into PersistentCall records and later runs them by name.
 * Reading resolves the target, splits the method name and refuses a call that no component of the
 * target could take. Running repeats the same component search on the live object, so a call whose
 * target or handler has gone since loading does nothing.
 */
#include "engine/event/EventList.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// Takes the first match in component order, so two components with the same method are told apart
// by the type name alone. An unknown type name matches nothing.
Component* FindHandler(GameObject& target, const std::string& component,
                       const std::string& method) {
  for (auto& c : target.components()) {
    const TypeInfo* type = c->type();
    if (!type || !c->IsAlive()) continue;
    if (!component.empty()) {
      const TypeInfo* wanted = TypeRegistry::Find(component);
      if (!wanted || !type->IsA(wanted->id)) continue;
    }
    if (type->FindMethod(method)) return c.get();
  }
  return nullptr;
}
}  // namespace

void InvokePersistent(const PersistentCall& call, const Value& dynamic) {
  GameObject* target = call.target.Get();
  if (!target) return;  // its target has been destroyed
  // Searched again at each invocation, since the components may have changed after loading.
  Component* c = FindHandler(*target, call.component, call.method);
  if (!c) return;
  const MethodInfo* m = c->type()->FindMethod(call.method);
  m->call(*c, call.hasArgument ? call.argument : dynamic);
}

void ReadPersistentCalls(std::vector<PersistentCall>& calls, const Json& j, LoadContext& ctx) {
  ctx.Expect(j, Json::value_t::array, "an array of calls");
  // Reading replaces the calls already there; it does not append.
  calls.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    LoadContext::Step step(ctx, i);
    const Json& e = j[i];
    ctx.Expect(e, Json::value_t::object, "a call {\"target\", \"method\", \"arg\"}");
    for (auto& [key, value] : e.items())
      if (key != "target" && key != "method" && key != "component" && key != "arg") {
        LoadContext::Step k(ctx, key);
        ctx.Fail("unknown key '" + key + "' of a call (expected target, component, method, arg)");
      }
    PersistentCall call;
    {
      LoadContext::Step k(ctx, "target");
      // Fail must not return here: indexing a const JSON object with a missing key is undefined.
      if (!e.contains("target")) ctx.Fail("a call needs a target");
      call.target = ctx.ResolveObject(e["target"]);
    }
    {
      LoadContext::Step k(ctx, "method");
      if (!e.contains("method") || !e["method"].is_string()) ctx.Fail("a call needs a method name");
      call.method = e["method"].get<std::string>();
      // "Type.Method" names the component type as well.
      if (auto dot = call.method.find('.'); dot != std::string::npos) {
        // "Door.Open" gives component "Door" and method "Open". The first dot splits, so "A.B.C"
        // leaves "B.C" as the method.
        call.component = call.method.substr(0, dot);
        call.method = call.method.substr(dot + 1);
      }
    }
    if (e.contains("component")) {
      LoadContext::Step k(ctx, "component");
      ctx.Expect(e["component"], Json::value_t::string, "a component type name");
      // Read after the method, so this key wins over a type named before the dot.
      call.component = e["component"].get<std::string>();
    }
    // The target's components must exist by now, or a good call would be refused.
    if (call.target && !FindHandler(*call.target, call.component, call.method)) {
      LoadContext::Step k(ctx, "method");
      ctx.Fail("no component on '" + call.target->name + "' has a bindable method '" +
               (call.component.empty() ? "" : call.component + ".") + call.method + "'");
    }
    if (e.contains("arg")) {
      LoadContext::Step k(ctx, "arg");
      call.argument = ctx.ReadValue(e["arg"]);
      call.hasArgument = true;
    }
    calls.push_back(std::move(call));
  }
}

}  // namespace engine
