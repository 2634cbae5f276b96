#pragma once
// The one list of a component's fields and scene-callable methods. A component lists them in
//
//   static void Fields(engine::FieldList<Spinner>& f) {
//     f.Add("speed", &Spinner::speed);
//     f.Add("target", &Spinner::target);
//     f.Method("Flip", &Spinner::Flip);
//   }
//
// and that list drives scene loading, copying (with re-pointing of references into the
// copied subtree), scene-wired calls (a button's click) and inspection. The value types a
// field may have are those with a FieldTraits specialisation below; a module adds its own
// by specialising FieldTraits.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Component;
class World;
using Json = nlohmann::json;

// What a field loader can ask of the scene loader. Fail() throws a SceneError whose message
// names the file, the object path and the field being loaded.
class LoadContext {
 public:
  // How deep objects (children and includes together) and mesh parts may nest: far deeper
  // than any real scene, and shallow enough that loading never runs out of stack.
  static constexpr int kMaxNesting = 64;

  virtual ~LoadContext() = default;
  virtual World& GetWorld() = 0;
  // Throws the loader's SceneError; never returns.
  [[noreturn]] void Fail(const std::string& message) {
    Raise(message);
    std::abort();  // Raise always throws
  }
  // Finds the object at `path` once every object of the file exists, then calls `set`.
  // A path names objects by name from the file's root ("Car/Body"); "." is the object that
  // holds the component, "./Wheel" a child of it, "/Car/Body" a path from the scene's roots.
  virtual void ResolveObject(const std::string& path, std::function<void(Object*)> set) = 0;
  // Runs after every reference is resolved (for checks that need the targets).
  virtual void AfterResolve(std::function<void()> fn) = 0;
  // A named asset of a kind declared in the scene, or built from an inline description.
  virtual std::shared_ptr<Asset> GetAsset(const std::string& kind, const Json& value) = 0;
  // Index of a layer as the file being loaded names it (its "layers" applied), -1 if none.
  virtual int LayerIndex(std::string_view name) const = 0;
  // The parsed file that the values being loaded belong to, or null (values given from
  // outside a file). A document never changes, and while it is held the address of a value
  // in it names that value: what was made from the value can be kept by its address.
  virtual std::shared_ptr<const Json> Document() const { return nullptr; }
  // A file the values name (a font): refused unless it lies inside the folder of the scene
  // file that names it or inside the assets folder, so that a scene reaches no other file.
  virtual void CheckReference(const std::string& file, const std::string& what) {}

 protected:
  virtual void Raise(const std::string& message) = 0;
};

// Maps originals to copies while an object tree is copied. Things outside the copied tree
// map to themselves.
class CopyMap {
 public:
  virtual ~CopyMap() = default;
  virtual Object* Map(Object* original) const = 0;
  virtual Component* Map(Component* original) const = 0;
};

template <class V, class Enable = void>
struct FieldTraits;  // Load(json, V&, ctx), Copy(src, dst, map), Save(v) -> json

// --- plain values ---
template <class V>
struct PlainTraits {
  static void Copy(const V& src, V& dst, const CopyMap&) { dst = src; }
};

template <>
struct FieldTraits<bool> : PlainTraits<bool> {
  static void Load(const Json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false");
    v = j.get<bool>();
  }
  static Json Save(bool v) { return v; }
};

// True when `j` is a whole number from lo to hi; it is then in `out`. Huge values never wrap.
inline bool WholeNumberIn(const Json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (!j.is_number_integer()) return false;
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
    return false;
  out = j.get<std::int64_t>();
  return out >= lo && out <= hi;
}

// A number as written in a file, as V: an integer that fits V (never wrapped), or a float
// that is finite and stays finite once narrowed to V. Fails naming the value found.
template <class V>
V LoadNumber(const Json& j, LoadContext& ctx) {
  // Every number of every scene passes here: the message is only put together on failure.
  if constexpr (std::is_integral_v<V>) {
    auto range = [] {
      return "a whole number from " + std::to_string(std::numeric_limits<V>::min()) + " to " +
             std::to_string(std::numeric_limits<V>::max());
    };
    if (!j.is_number_integer()) ctx.Fail("expected " + range());
    std::string found;
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (std::in_range<V>(u)) return static_cast<V>(u);
      found = std::to_string(u);
    } else {
      const auto i = j.get<std::int64_t>();
      if (std::in_range<V>(i)) return static_cast<V>(i);
      found = std::to_string(i);
    }
    ctx.Fail("expected " + range() + ", found " + found);
  } else {
    if (!j.is_number()) ctx.Fail("expected a number");
    const double d = j.get<double>();
    if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<V>::max()) return static_cast<V>(d);
    std::ostringstream found;
    found << "expected a finite number within +-" << std::numeric_limits<V>::max() << ", found "
          << d;
    ctx.Fail(found.str());
  }
}

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>>
    : PlainTraits<V> {
  static void Load(const Json& j, V& v, LoadContext& ctx) { v = LoadNumber<V>(j, ctx); }
  static Json Save(V v) { return v; }
};

// Every enum that a field list holds says how many values it has; they run 0..N-1:
//   template <> inline constexpr int kEnumCount<CameraClear> = 4;
template <class E>
inline constexpr int kEnumCount = 0;

// Enums load from their integer value.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_enum_v<V>>> : PlainTraits<V> {
  static void Load(const Json& j, V& v, LoadContext& ctx) {
    static_assert(kEnumCount<V> > 0, "declare kEnumCount for this enum");
    std::int64_t i = 0;
    if (!WholeNumberIn(j, 0, kEnumCount<V> - 1, i))
      ctx.Fail("expected a whole number from 0 to " + std::to_string(kEnumCount<V> - 1) +
               " (enum value)");
    v = static_cast<V>(i);
  }
  static Json Save(V v) { return static_cast<int>(v); }
};

template <>
struct FieldTraits<std::string> : PlainTraits<std::string> {
  static void Load(const Json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string");
    v = j.get<std::string>();
  }
  static Json Save(const std::string& v) { return v; }
};

// Vectors: [x, y] / [x, y, z] / [x, y, z, w]. A Vec4 (colour) may also be [r, g, b] with
// alpha 1, or "#rrggbb" / "#rrggbbaa".
template <int N>
struct VecTraits {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Load(const Json& j, V& v, LoadContext& ctx);
  static void Copy(const V& src, V& dst, const CopyMap&) { dst = src; }
  static Json Save(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
template <>
struct FieldTraits<Vec2> : VecTraits<2> {};
template <>
struct FieldTraits<Vec3> : VecTraits<3> {};
template <>
struct FieldTraits<Vec4> : VecTraits<4> {};

// Rotations load from Euler angles in degrees [x, y, z].
template <>
struct FieldTraits<Quat> : PlainTraits<Quat> {
  static void Load(const Json& j, Quat& v, LoadContext& ctx);
  static Json Save(const Quat& v);
};

// --- references ---
void LoadObjectRef(const Json& j, std::function<void(Object*)> set, LoadContext& ctx);
// Fails naming the component type that `obj` lacks.
[[noreturn]] void FailMissingComponent(Object* obj, const std::type_info& type, LoadContext& ctx);
std::string PathOf(const Object* obj);
std::string PathOfComponent(const Component* c);

// Kept dependent so that this header needs only a declared Object.
template <class T, class O>
T* ComponentOn(O* o) {
  return o->template GetComponent<T>();
}

template <>
struct FieldTraits<Ref<Object>> {
  static void Load(const Json& j, Ref<Object>& v, LoadContext& ctx);
  static void Copy(const Ref<Object>& src, Ref<Object>& dst, const CopyMap& m);
  static Json Save(const Ref<Object>& v);
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Load(const Json& j, Ref<T>& v, LoadContext& ctx) {
    LoadObjectRef(
        j,
        [&v, &ctx](Object* o) {
          T* c = ComponentOn<T>(o);
          if (!c) FailMissingComponent(o, typeid(T), ctx);
          v = c;
        },
        ctx);
  }
  static void Copy(const Ref<T>& src, Ref<T>& dst, const CopyMap& m) {
    dst = static_cast<T*>(m.Map(static_cast<Component*>(src.Get())));
  }
  static Json Save(const Ref<T>& v) { return v ? Json(PathOfComponent(v.Get())) : Json(nullptr); }
};

// Assets: a name declared under the scene's "assets", or an inline description.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>>
    : PlainTraits<std::shared_ptr<T>> {
  static void Load(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    v = std::dynamic_pointer_cast<T>(ctx.GetAsset(T::kAssetKind, j));
    if (!v) ctx.Fail(std::string("not an asset of kind '") + T::kAssetKind + "'");
  }
  static Json Save(const std::shared_ptr<T>& v) { return v ? Json(v->name) : Json(nullptr); }
};

// Lists of any field type.
template <class V>
struct FieldTraits<std::vector<V>> {
  static void Load(const Json& j, std::vector<V>& v, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list");
    v.clear();
    v.resize(j.size());
    // Elements are loaded in place; resolution callbacks hold references into `v`, so it
    // must not be resized afterwards during loading.
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<V>::Load(j[i], v[i], ctx);
  }
  static void Copy(const std::vector<V>& src, std::vector<V>& dst, const CopyMap& m) {
    dst.clear();
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<V>::Copy(src[i], dst[i], m);
  }
  static Json Save(const std::vector<V>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldTraits<V>::Save(e));
    return a;
  }
};

// The natural range of a number field, or of every number in a vector or list field:
// f.Add("nearClip", &Camera::nearClip, Above(0)).
struct FieldRange {
  double lo = -std::numeric_limits<double>::infinity();
  double hi = std::numeric_limits<double>::infinity();
  bool loOpen = false, hiOpen = false;

  bool Contains(double v) const {
    return (loOpen ? v > lo : v >= lo) && (hiOpen ? v < hi : v <= hi);
  }
  // "greater than 0", "at least 0", "from 0 to 1", "greater than 0 and less than 180"
  std::string Describe() const;
};
inline FieldRange Above(double lo) {
  return {lo, std::numeric_limits<double>::infinity(), true};
}
inline FieldRange AtLeast(double lo) {
  return {lo};
}
inline FieldRange Between(double lo, double hi) {
  return {lo, hi};
}
inline FieldRange Inside(double lo, double hi) {
  return {lo, hi, true, true};
}

template <class V>
void CheckRange(const V& v, const FieldRange& range, LoadContext& ctx) {
  if constexpr (std::is_arithmetic_v<V>) {
    if (!range.Contains(static_cast<double>(v))) {
      std::ostringstream found;
      found << "must be " << range.Describe() << ", found " << +v;
      ctx.Fail(found.str());
    }
  } else if constexpr (requires {
                         v.length();
                         v[0];
                       }) {
    for (int i = 0; i < v.length(); ++i) CheckRange(v[i], range, ctx);
  } else {
    for (const auto& e : v) CheckRange(e, range, ctx);
  }
}

// One entry of a field list, with the value type erased.
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, LoadContext&)> load;
  std::function<void(const Component&, Component&, const CopyMap&)> copy;
  std::function<Json(const Component&)> save;
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct FieldListBase {
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Rules between fields, checked once a component's fields have loaded; each returns what is
  // wrong, or an empty string.
  std::vector<std::function<std::string(const Component&)>> checks;
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
};

template <class C>
struct FieldList : FieldListBase {
  template <class Owner, class V>
  FieldList& Add(const char* name, V Owner::*member) {
    static_assert(std::is_base_of_v<Owner, C>);
    FieldInfo f;
    f.name = name;
    f.load = [member](Component& c, const Json& j, LoadContext& ctx) {
      FieldTraits<V>::Load(j, static_cast<C&>(c).*member, ctx);
    };
    f.copy = [member](const Component& src, Component& dst, const CopyMap& m) {
      FieldTraits<V>::Copy(static_cast<const C&>(src).*member, static_cast<C&>(dst).*member, m);
    };
    f.save = [member](const Component& c) {
      return FieldTraits<V>::Save(static_cast<const C&>(c).*member);
    };
    fields.push_back(std::move(f));
    return *this;
  }

  // A number field (or a vector or list of numbers) whose values must lie in `range`.
  template <class Owner, class V>
  FieldList& Add(const char* name, V Owner::*member, FieldRange range) {
    Add(name, member);
    fields.back().load = [member, range](Component& c, const Json& j, LoadContext& ctx) {
      V& v = static_cast<C&>(c).*member;
      FieldTraits<V>::Load(j, v, ctx);
      CheckRange(v, range, ctx);
    };
    return *this;
  }

  // A rule between fields: `rule` returns what is wrong with the loaded component, or "".
  FieldList& Check(std::function<std::string(const C&)> rule) {
    checks.push_back([rule](const Component& c) { return rule(static_cast<const C&>(c)); });
    return *this;
  }

  template <class Owner>
  FieldList& Method(const char* name, void (Owner::*method)()) {
    static_assert(std::is_base_of_v<Owner, C>);
    methods.push_back({name, [method](Component& c) { (static_cast<C&>(c).*method)(); }});
    return *this;
  }
};

}  // namespace engine
