/*
 * Runs an event's two kinds of listeners: calls, which name a component and a method and come from
 * scene data, and functions added by code. Loading, copying and saving deal with the calls alone.
 * Invoke finds each method by name when the event fires, running the calls first and the functions
 * after them.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

void Event::Invoke() const {
  // Copies: a call may change the lists.
  auto calls_ = calls;
  auto listeners = listeners_;
  for (auto& c : calls_) {
    Component* target = c.target.Get();
    // A call whose target is gone is skipped, and the rest still run.
    if (!target) continue;
    if (const MethodInfo* m = target->Type().fields.FindMethod(c.method)) m->call(*target);
  }
  for (auto& fn : listeners) fn();
}

void FieldTraits<Event>::Load(const Json& j, Event& v, LoadContext& ctx) {
  if (!j.is_array()) ctx.Fail("expected a list of {target, component, method}");
  // Sized in full before the loop, because the callbacks below keep pointers to the elements, and
  // growing the list would move them.
  v.calls.assign(j.size(), {});
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    if (!e.is_object() || !e.contains("target") || !e.contains("component") ||
        !e.contains("method") || !e["component"].is_string() || !e["method"].is_string())
      ctx.Fail("each call needs \"target\", \"component\" and \"method\"");
    const std::string typeName = e["component"].get<std::string>();
    const std::string method = e["method"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) ctx.Fail("unknown component type '" + typeName + "'");
    if (!type->fields.FindMethod(method))
      ctx.Fail(typeName + " has no callable method '" + method + "'");
    v.calls[i].method = method;
    Event::Call* call = &v.calls[i];
    LoadObjectRef(
        e["target"],
        [call, type, &ctx](Object* o) {
          // Takes the first component of exactly this type; a derived type does not match.
          for (auto& c : o->Components())
            if (&c->Type() == type) {
              call->target = c.get();
              return;
            }
          ctx.Fail("object '" + o->Path() + "' has no " + type->name);
        },
        ctx);
  }
}

void FieldTraits<Event>::Copy(const Event& src, Event& dst, const CopyMap& m) {
  dst.calls.clear();
  // Map re-points targets inside the copied tree and leaves others on the original component.
  for (auto& c : src.calls) dst.calls.push_back({m.Map(c.target.Get()), c.method});
}

Json FieldTraits<Event>::Save(const Event& v) {
  Json a = Json::array();
  for (auto& c : v.calls)
    a.push_back({{"target", PathOfComponent(c.target.Get())},
                 {"component", c.target ? c.target->Type().name : ""},
                 {"method", c.method}});
  return a;
}

}  // namespace engine
