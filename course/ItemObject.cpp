/*
 * Lists the pickup's kind and its touched flag as named fields, without further behaviour.
 */
#include "course/ItemObject.h"

#include "engine/core/ComponentType.h"

namespace game {

void ItemObject::Fields(engine::FieldList<ItemObject>& f) {
  f.Add("itemType", &ItemObject::itemType).Add("isTouched", &ItemObject::isTouched);
}

DASHPILE_COMPONENT(ItemObject)

}  // namespace game
