#pragma once
// A list of calls made when something happens (a button's click, a slider's change): calls
// wired in the scene file to a listed method of a component, plus listeners added in code.
// Scene form: [{"target": "Canvas/UI", "component": "UIManager", "method": "BeginGame"}].
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"

namespace engine {

class Event {
 public:
  struct Call {
    Ref<Component> target;
    std::string method;
  };

  void Invoke() const;
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::vector<Call> calls;

 private:
  std::vector<std::function<void()>> listeners_;
};

template <>
struct FieldTraits<Event> {
  static void Load(const Json& j, Event& v, LoadContext& ctx);
  // Wired calls are re-pointed like references; code listeners are not copied.
  static void Copy(const Event& src, Event& dst, const CopyMap& m);
  static Json Save(const Event& v);
};

}  // namespace engine
