/*
 * Stages a prize's entrance by watching the gift screen: each LateUpdate compares the prize on
 * show with the one seen last time, and a change starts the sequence or goes straight to the
 * caption. Begin hides the prize and notes the box's turn and the prize's scale, Burst swaps the
 * box for the prize, and the Pop phase then scales the prize up. The timer restarts at both calls,
 * so each phase measures its own length.
 */
#include "screens/GiftReveal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "screens/CarNames.h"
#include "screens/WinACarScene.h"

namespace game {

namespace {

void SetShown(engine::Object* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Overshoots a little, then settles at 1.
float Pop(float t) {
  // With u running from -1 to 0 this gives 0 at t = 0, peaks near 1.1 at about t = 0.58 and comes
  // back to exactly 1 at t = 1.
  const float s = 1.70158f, u = t - 1;
  return 1 + (s + 1) * u * u * u + s * u * u;
}

}  // namespace

std::string GiftReveal::PrizeName() const {
  const WinACarScene* g = gift.Get();
  const engine::Object* item = g ? g->NewItem() : nullptr;
  if (!item) return {};
  const int number = g->NewItemIndex();
  if (g->IsCharacterItem()) {
    // A number outside the list gets a general word instead of reading past its end.
    if (number >= 0 && number < int(characterNames.size())) return characterNames[number];
    return "RIDER";
  }
  const engine::Object* model = g->carsRoot ? ModelOfCarNumber(*g->carsRoot, number) : nullptr;
  return CarName(model ? model->Name() : std::string("car"), *item);
}

void GiftReveal::ShowCaption(bool shown) {
  const WinACarScene* g = gift.Get();
  if (shown && g) {
    if (kind) kind->text = g->IsCharacterItem() ? "NEW RIDER" : "NEW CAR";
    if (prizeName) prizeName->text = PrizeName();
  }
  SetShown(caption.Get(), shown);
}

// The opening effect's copies on the gift stage (the template itself stays off).
void GiftReveal::ShowEffects(bool shown) {
  WinACarScene* g = gift.Get();
  const engine::Object* effect = g ? g->newCarEffect.Get() : nullptr;
  if (!effect) return;
  for (const auto& child : g->Owner().Children())
    if (child.get() != effect && child->Name() == effect->Name()) child->SetActive(shown);
}

void GiftReveal::Begin(engine::Object& item) {
  WinACarScene* g = gift.Get();
  phase_ = Phase::BuildUp;
  elapsed_ = 0;
  // Taken before the pop shrinks the prize, since this is the size it grows back to.
  itemScale_ = item.LocalScale();
  item.SetActive(false);
  if (engine::Object* box = g->presentBox.Get()) {
    boxTurn_ = box->LocalRotation();
    box->SetActive(true);
  }
  SetShown(dialog.Get(), false);
  SetShown(stars.Get(), false);
  ShowCaption(false);
  ShowEffects(false);
}

void GiftReveal::Burst(engine::Object& item) {
  WinACarScene* g = gift.Get();
  if (engine::Object* box = g->presentBox.Get()) {
    box->SetLocalRotation(boxTurn_);
    box->SetActive(false);
  }
  item.SetActive(true);
  ShowEffects(true);
  SetShown(dialog.Get(), true);
  SetShown(stars.Get(), true);
  ShowCaption(true);
  phase_ = Phase::Pop;
  // LateUpdate goes on into its Pop step in the same call, so with a pop time above zero the prize
  // just switched on is shrunk before that update ends.
  elapsed_ = 0;
}

void GiftReveal::LateUpdate() {
  WinACarScene* g = gift.Get();
  if (!g) return;
  engine::Object* item = g->NewItem();
  if (item != item_.Get()) {
    item_ = item;
    // A prize that changes during the shake would leave the box tilted, so its saved turn is put
    // back first.
    if (phase_ == Phase::BuildUp || phase_ == Phase::Pop)
      if (engine::Object* box = g->presentBox.Get()) box->SetLocalRotation(boxTurn_);
    if (!item) {
      phase_ = Phase::Idle;
      SetShown(stars.Get(), false);
      ShowCaption(false);
    } else if (dialog && dialog->ActiveSelf()) {
      // The open offer is what tells a gift from a car put on show, so it has to be tested before
      // Begin closes it.
      Begin(*item);  // a gift just opened
    } else {
      phase_ = Phase::Shown;  // a car put on show
      SetShown(stars.Get(), false);
      ShowCaption(true);
    }
  }
  if (!item) return;
  // The screen's own movement runs on real time, as its other panels do.
  elapsed_ += GetTime().unscaledDeltaTime;
  if (phase_ == Phase::BuildUp) {
    if (elapsed_ >= buildUpSeconds) {
      Burst(*item);
    } else if (engine::Object* box = g->presentBox.Get()) {
      // Halfway through a build-up of 0.9 s, grow is 0.5, so a 14 degree shake swings at most 7
      // degrees either way.
      const float grow = buildUpSeconds > 0 ? elapsed_ / buildUpSeconds : 1;
      const float angle =
          std::sin(elapsed_ * shakeHertz * 6.2831853f) * shakeDegrees * grow;
      box->SetLocalRotation(boxTurn_ * engine::AngleAxis(angle, engine::kForward));
    }
  }
  if (phase_ == Phase::Pop) {
    const float t = popSeconds > 0 ? std::min(elapsed_ / popSeconds, 1.0f) : 1.0f;
    // The curve starts at 0; the floor keeps the scale above that.
    item->SetLocalScale(itemScale_ * std::max(Pop(t), 0.05f));
    if (t >= 1) phase_ = Phase::Shown;
  }
}

void GiftReveal::Fields(engine::FieldList<GiftReveal>& f) {
  using C = GiftReveal;
  f.Add("gift", &C::gift).Add("stars", &C::stars).Add("caption", &C::caption);
  f.Add("kind", &C::kind).Add("prizeName", &C::prizeName).Add("dialog", &C::dialog);
  f.Add("characterNames", &C::characterNames);
  f.Add("buildUpSeconds", &C::buildUpSeconds, engine::AtLeast(0));
  f.Add("shakeDegrees", &C::shakeDegrees, engine::AtLeast(0));
  f.Add("shakeHertz", &C::shakeHertz, engine::AtLeast(0));
  f.Add("popSeconds", &C::popSeconds, engine::AtLeast(0));
}

DASHPILE_COMPONENT(GiftReveal)

}  // namespace game
