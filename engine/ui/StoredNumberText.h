#pragma once
// Shows a number kept in the save store (the level reached, the gold banked) in the text on
// its object, between `prefix` and `suffix`, with `add` added (the level after this one). The
// text is rewritten only when the shown number changes; a key never stored reads as `fallback`.
//   {"type": "StoredNumberText", "key": "Level", "prefix": "LEVEL "}
#include <cstdint>
#include <string>

#include "engine/core/FieldList.h"
#include "engine/core/Object.h"

namespace engine {

class StoredNumberText : public Component {
 public:
  std::string key;
  std::string prefix, suffix;
  int add = 0;
  int fallback = 0;

  // The number it shows now.
  std::int64_t Value() const;
  void Start() override { Refresh(); }
  void Update() override { Refresh(); }
  void Refresh();

  static void Fields(FieldList<StoredNumberText>& f) {
    f.Add("key", &StoredNumberText::key).Add("prefix", &StoredNumberText::prefix);
    f.Add("suffix", &StoredNumberText::suffix).Add("add", &StoredNumberText::add);
    f.Add("fallback", &StoredNumberText::fallback);
  }

 private:
  bool shown_ = false;
  std::int64_t shownValue_ = 0;
};

}  // namespace engine
