/*
 * Turns a release over the button into a click, which plays its sound, posts an event and then
 * runs the bound calls.
 */
#include "engine/ui/Button.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/TraceEvents.h"
#include "engine/core/World.h"

namespace engine {

DASHPILE_COMPONENT(Button)

Color Button::Tint() const {
  if (!interactable) return disabledColor;
  return Pressed() ? pressedColor : normalColor;
}

void Button::Click() {
  // A greyed-out button stays silent whoever asks.
  if (!IsInteractive()) return;
  // With no source up to the root, the click is silent but still goes through.
  if (clickSound)
    for (Object* o = &Owner(); o; o = o->Parent())
      if (AudioSource* source = o->GetComponent<AudioSource>()) {
        source->PlayOneShot(clickSound);
        break;
      }
  // Gathered before the calls run, so a handler that renames or rebinds the button cannot alter
  // what is reported.
  nlohmann::json calls = nlohmann::json::array();
  for (const auto& call : onClick.calls)
    if (call.target) calls.push_back(call.target->Type().name + "." + call.method);
  PostEvent(GetWorld(), "click", {{"path", Owner().Path()}, {"calls", calls}});
  onClick.Invoke();
}

void Button::OnPointerUp(Vec2, bool over) {
  if (over) Click();
}

}  // namespace engine
