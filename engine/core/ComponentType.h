#pragma once
// The registry of component types: name -> factory and field list. A component's .cpp
// registers it with DASHPILE_COMPONENT(Type); scene files name components by that name.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/FieldList.h"

namespace engine {

class Component;

// The per-frame calls a component type has its own body for. The frame loop makes only those,
// so the many components that never do anything in Update cost it nothing.
enum ComponentPhase : unsigned {
  kPhaseUpdate = 1u << 0,
  kPhaseFixedUpdate = 1u << 1,
  kPhaseLateUpdate = 1u << 2,
  kAllPhases = kPhaseUpdate | kPhaseFixedUpdate | kPhaseLateUpdate,
};
inline constexpr int kPhaseCount = 3;

// A type has a phase unless it takes the call from Component itself.
template <class T>
constexpr unsigned PhasesOf() {
  unsigned phases = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
    phases |= kPhaseUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    phases |= kPhaseFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    phases |= kPhaseLateUpdate;
  return phases;
}

// What a component's own check finds wrong with the data a scene gave it: the field to name
// in the refusal, and why.
struct SceneProblem {
  std::string field;
  std::string message;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  uint32_t index = 0;  // 0, 1, 2, ... in the order the types were registered
  unsigned phases = kAllPhases;  // ComponentPhase bits
  std::function<std::unique_ptr<Component>()> create;
  FieldListBase fields;
  // Run on every loaded component of the type once the whole scene file is read and its
  // references resolved; a problem refuses the scene. A component opts in with
  //   static std::optional<engine::SceneProblem> CheckScene(const T&);
  std::function<std::optional<SceneProblem>(const Component&)> check;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  void Add(std::unique_ptr<ComponentType> type);
  size_t Count() const { return byName_.size(); }

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, const ComponentType*> byType_;
};

template <class T>
const ComponentType& TypeOf() {
  const ComponentType* t = ComponentRegistry::Instance().Find(std::type_index(typeid(T)));
  if (!t) throw std::logic_error(std::string("component type not registered: ") + typeid(T).name());
  return *t;
}

template <class T>
struct ComponentRegistrar {
  explicit ComponentRegistrar(const char* name) {
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    t->type = std::type_index(typeid(T));
    t->create = [] { return std::unique_ptr<Component>(new T()); };
    t->phases = PhasesOf<T>();
    FieldList<T> list;
    if constexpr (requires { T::Fields(list); }) T::Fields(list);
    t->fields = std::move(list);
    if constexpr (requires(const T& c) { T::CheckScene(c); })
      t->check = [](const Component& c) { return T::CheckScene(static_cast<const T&>(c)); };
    ComponentRegistry::Instance().Add(std::move(t));
  }
};

}  // namespace engine

// In the component's .cpp, at namespace scope.
#define DASHPILE_COMPONENT(T) \
  static const ::engine::ComponentRegistrar<T> dashpileComponent_##T(#T);
