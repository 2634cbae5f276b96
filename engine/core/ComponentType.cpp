/*
 * Holds the registry of component types and converts field values between JSON and memory.
 * Registrars add each type with its factory and field list, and the loaders and events then look
 * types up by name or by C++ type. Loaders report bad input through ctx.Fail and rely on it not
 * returning, since the code after it uses the value as if it were valid.
 */
#include "engine/core/ComponentType.h"

#include <sstream>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/Quote.h"

namespace engine {

// A function-local static is built on first use, so registrars that run during static
// initialisation of other source files find it ready whatever their order. AssetKinds works the
// same way.
ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  if (byName_.count(type->name))
    throw std::logic_error("component type registered twice: " + type->name);
  // The count before insertion is the next free index: the first type gets 0, the second 1.
  // ComponentCast sizes its tables by these numbers, so they have to stay dense and fixed.
  type->index = uint32_t(byName_.size());
  // Done before the move below empties `type`. byName_ owns the object and byType_ only points at
  // it.
  byType_[type->type] = type.get();
  byName_.emplace(type->name, std::move(type));
}

const FieldInfo* FieldListBase::FindField(std::string_view name) const {
  for (auto& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* FieldListBase::FindMethod(std::string_view name) const {
  for (auto& m : methods)
    if (m.name == name) return &m;
  return nullptr;
}

std::map<std::string, AssetFactory>& AssetKinds() {
  static std::map<std::string, AssetFactory> kinds;
  return kinds;
}

// ---------------------------------------------------------------- value traits

std::string FieldRange::Describe() const {
  std::ostringstream out;
  const bool low = std::isfinite(lo), high = std::isfinite(hi);
  // Only a closed range with two finite ends reads "from 0 to 1". With an open upper end the same
  // range reads "at least 0 and less than 1", and with no finite end the text is empty.
  if (low && high && !loOpen && !hiOpen) {
    out << "from " << lo << " to " << hi;
    return out.str();
  }
  if (low) out << (loOpen ? "greater than " : "at least ") << lo;
  if (low && high) out << " and ";
  if (high) out << (hiOpen ? "less than " : "at most ") << hi;
  return out.str();
}

namespace {

// Reads the two hex digits at `at` and scales them to 0..1: "80" is 8 * 16 + 0 = 128, which gives
// about 0.502. The caller must have checked that both characters exist.
float HexByte(const std::string& s, size_t at, LoadContext& ctx) {
  auto digit = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    ctx.Fail("bad colour " + Quote(s) + " (expected \"#rrggbb\" or \"#rrggbbaa\")");
  };
  return static_cast<float>(digit(s[at]) * 16 + digit(s[at + 1])) / 255.0f;
}

}  // namespace

template <int N>
void VecTraits<N>::Load(const Json& j, V& v, LoadContext& ctx) {
  if constexpr (N == 4) {
    if (j.is_string()) {
      std::string s = j.get<std::string>();
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        ctx.Fail("expected \"#rrggbb\" or \"#rrggbbaa\", found " + Quote(s));
      v = V(HexByte(s, 1, ctx), HexByte(s, 3, ctx), HexByte(s, 5, ctx),
            s.size() == 9 ? HexByte(s, 7, ctx) : 1.0f);
      return;
    }
    // Three numbers are accepted for a four-part value; the last part keeps the 1 set here, like
    // the alpha of "#rrggbb".
    if (j.is_array() && j.size() == 3) {
      v = V(1);
      for (int i = 0; i < 3; ++i) {
        v[i] = LoadNumber<float>(j[i], ctx);
      }
      return;
    }
  }
  if (j.is_object()) {
    // {"x": 1, "y": 2}: every axis named once, nothing else.
    static const char* kAxes[] = {"x", "y", "z", "w"};
    // With exactly N keys and each axis found below, no unknown key can slip in.
    if (j.size() != N) ctx.Fail("expected the keys x, y" + std::string(N > 2 ? ", z" : "") +
                                (N > 3 ? ", w" : ""));
    for (int i = 0; i < N; ++i) {
      if (!j.contains(kAxes[i]) || !j[kAxes[i]].is_number())
        ctx.Fail(std::string("expected a number for '") + kAxes[i] + "'");
      v[i] = LoadNumber<float>(j[kAxes[i]], ctx);
    }
    return;
  }
  if (!j.is_array() || j.size() != N)
    ctx.Fail("expected a list of " + std::to_string(N) + " numbers");
  for (int i = 0; i < N; ++i) v[i] = LoadNumber<float>(j[i], ctx);
}

// Load's body is visible only in this source file, so each size used elsewhere has to be
// instantiated here.
template struct VecTraits<2>;
template struct VecTraits<3>;
template struct VecTraits<4>;

// Rotations are written in scenes as three Euler numbers, in any form a Vec3 accepts, and saved
// the same way.
void FieldTraits<Quat>::Load(const Json& j, Quat& v, LoadContext& ctx) {
  Vec3 euler;
  FieldTraits<Vec3>::Load(j, euler, ctx);
  v = FromEuler(euler);
}

Json FieldTraits<Quat>::Save(const Quat& v) {
  return FieldTraits<Vec3>::Save(ToEuler(v));
}

// ---------------------------------------------------------------- references

void LoadObjectRef(const Json& j, std::function<void(Object*)> set, LoadContext& ctx) {
  // For null, `set` is not called and the field keeps its present value.
  if (j.is_null()) return;
  if (!j.is_string()) ctx.Fail("expected an object path");
  ctx.ResolveObject(j.get<std::string>(), std::move(set));
}

void FieldTraits<Ref<Object>>::Load(const Json& j, Ref<Object>& v, LoadContext& ctx) {
  // The field is captured by reference, so it must stay at its address until ResolveObject has
  // called back.
  LoadObjectRef(
      j, [&v](Object* o) { v = o; }, ctx);
}

void FieldTraits<Ref<Object>>::Copy(const Ref<Object>& src, Ref<Object>& dst, const CopyMap& m) {
  dst = m.Map(src.Get());
}

Json FieldTraits<Ref<Object>>::Save(const Ref<Object>& v) {
  return v ? Json(PathOf(v.Get())) : Json(nullptr);
}

void FailMissingComponent(Object* obj, const std::type_info& type, LoadContext& ctx) {
  // An unregistered type, such as an interface, has no scene name, so the message falls back to
  // the C++ one.
  const ComponentType* t = ComponentRegistry::Instance().Find(std::type_index(type));
  ctx.Fail("object '" + obj->Path() + "' has no " + (t ? t->name : std::string(type.name())));
}

std::string PathOf(const Object* obj) {
  return obj ? obj->Path() : std::string();
}

std::string PathOfComponent(const Component* c) {
  return c ? c->Owner().Path() : std::string();
}

}  // namespace engine
