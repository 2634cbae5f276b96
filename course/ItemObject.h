#pragma once
// Tags a pickup on the road (a trigger object) with its kind; the car reads it on contact.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace game {

class ItemObject : public engine::Component {
 public:
  enum class ItemType { Gold = 0, SpeedUp = 1, Passenger = 2 };

  ItemType itemType = ItemType::Gold;
  bool isTouched = false;  // set on the car's first contact; a touched item is not used again

  static void Fields(engine::FieldList<ItemObject>& f);
};

}  // namespace game

template <>
inline constexpr int engine::kEnumCount<game::ItemObject::ItemType> = 3;
