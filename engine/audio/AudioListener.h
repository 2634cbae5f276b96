#pragma once
// The ears of the scene, on the camera. Sources are not positioned, so the listener only
// passes its position on to the output; the first enabled listener counts.
#include "engine/core/Component.h"
#include "engine/core/Object.h"  // complete before the field list

namespace engine {

class AudioListener : public Component {
 public:
  static void Fields(FieldList<AudioListener>&) {}

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
