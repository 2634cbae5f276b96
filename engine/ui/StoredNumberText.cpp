/*
 * Polls the save store from Start and each Update, and pushes the result into the Text on the same
 * object.
 */
#include "engine/ui/StoredNumberText.h"

#include "engine/core/ComponentType.h"
#include "engine/core/World.h"
#include "engine/store/StoreSystem.h"
#include "engine/ui/Text.h"

namespace engine {

DASHPILE_COMPONENT(StoredNumberText)

std::int64_t StoredNumberText::Value() const {
  return StoreOf(GetWorld()).GetInt(key, fallback) + add;
}

void StoredNumberText::Refresh() {
  Text* text = Owner().GetComponent<Text>();
  if (!text) return;
  const std::int64_t value = Value();
  // shown_ lets a first value of 0 through, which equals the initial shownValue_.
  if (shown_ && value == shownValue_) return;
  shown_ = true;
  shownValue_ = value;
  text->text = prefix + std::to_string(value) + suffix;
}

}  // namespace engine
