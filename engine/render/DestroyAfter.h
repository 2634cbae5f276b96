#pragma once
// Removes its object `delay` seconds (scaled time) after it first starts: effect copies that
// clean up after themselves.
#include "engine/core/Component.h"
#include "engine/core/FieldList.h"

namespace engine {

class DestroyAfter : public Component {
 public:
  float delay = 3;

  void Start() override;
  static void Fields(FieldList<DestroyAfter>& f);
};

}  // namespace engine
