#pragma once
// The registry of component types: name -> factory and field list. A component's .cpp
// registers it with DASHPILE_COMPONENT(Type); scene files name components by that name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/FieldList.h"

namespace engine {

class Component;

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  FieldListBase fields;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  void Add(std::unique_ptr<ComponentType> type);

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
    FieldList<T> list;
    if constexpr (requires { T::Fields(list); }) T::Fields(list);
    t->fields = std::move(list);
    ComponentRegistry::Instance().Add(std::move(t));
  }
};

}  // namespace engine

// In the component's .cpp, at namespace scope.
#define DASHPILE_COMPONENT(T) \
  static const ::engine::ComponentRegistrar<T> dashpileComponent_##T(#T);
