#pragma once
// Scene-file form of the UI's enums: the value's name ("MiddleCenter") or its number, so
// that a scene reads as what it shows rather than as a table index. An enum opts in with
//
//   template <> struct EnumNames<TextAnchor> { static constexpr std::array<std::string_view, 9>
//     kNames{"UpperLeft", ...}; };
//   template <> struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor> {};
//
// Its values must run 0..N-1 in the order of the names.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {

template <class E>
struct EnumNames;

template <class E>
struct NamedEnumTraits : PlainTraits<E> {
  static constexpr const auto& kNames = EnumNames<E>::kNames;

  static void Load(const Json& j, E& v, LoadContext& ctx) {
    if (j.is_number_integer()) {
      std::int64_t i = 0;
      if (!WholeNumberIn(j, 0, static_cast<std::int64_t>(kNames.size()) - 1, i))
        ctx.Fail("expected " + Choices());
      v = static_cast<E>(i);
      return;
    }
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == s) {
          v = static_cast<E>(i);
          return;
        }
    }
    ctx.Fail("expected " + Choices());
  }
  static Json Save(E v) {
    const auto i = static_cast<size_t>(v);
    return i < kNames.size() ? Json(std::string(kNames[i])) : Json(static_cast<int>(v));
  }

 private:
  static std::string Choices() {
    std::string out = "one of";
    for (size_t i = 0; i < kNames.size(); ++i) out += (i ? ", " : " ") + std::string(kNames[i]);
    return out + " (or its number 0.." + std::to_string(kNames.size() - 1) + ")";
  }
};

}  // namespace engine
