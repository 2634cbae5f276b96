#pragma once
// A control that calls `onClick` when a press that began on it is released over it. Images
// on the button's own object and on its direct children (a face over a shadow, an icon) are
// tinted by its state. A click plays `clickSound` (when set)
// once on the nearest audio source on the button's object or above it, such as one on the
// canvas that every button of a screen shares.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/FieldList.h"
#include "engine/ui/UiControl.h"

namespace engine {

class Button : public UiControl {
 public:
  Event onClick;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::shared_ptr<AudioClip> clickSound;

  // The multiplier for its images' colours now.
  Color Tint() const;
  // What a release over the button does; also callable from code.
  void Click();

  static void Fields(FieldList<Button>& f) {
    f.Add("interactable", &Button::interactable).Add("onClick", &Button::onClick);
    f.Add("normalColor", &Button::normalColor).Add("pressedColor", &Button::pressedColor);
    f.Add("disabledColor", &Button::disabledColor).Add("clickSound", &Button::clickSound);
    f.Method("Click", &Button::Click);
  }

 protected:
  void OnPointerUp(Vec2 point, bool over) override;
};

}  // namespace engine
