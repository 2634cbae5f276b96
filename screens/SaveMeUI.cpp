#include "screens/SaveMeUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

int SaveMeUI::showReleaseFingerCount = 0;

namespace {
constexpr int kDragHintRuns = 2;
}

void SaveMeUI::Start() {
  if (++showReleaseFingerCount > kDragHintRuns && dragFly) dragFly->SetActive(false);
}

// The count stays on the panel after it runs out; it stops at 0 rather than counting on into
// negative numbers.
int SaveMeUI::Shown() const {
  // With 2.3 s left this gives 2 + 1 = 3.
  return std::max(int(std::trunc(time)) + 1, 0);
}

void SaveMeUI::Update() {
  // Real seconds: the crash behind the panel may play slowed.
  time -= GetTime().unscaledDeltaTime;
  const int n = Shown();
  if (timerText) timerText->text = std::to_string(n);
  if (timerImage) timerImage->fillAmount = std::clamp(float(n) - time, 0.0f, 1.0f);
  if (n == curTimeInt) return;
  curTimeInt = n;
  if (n == 0 && dragFly) dragFly->SetActive(false);
}

void SaveMeUI::Fields(engine::FieldList<SaveMeUI>& f) {
  using C = SaveMeUI;
  f.Add("timerImage", &C::timerImage).Add("timerText", &C::timerText);
  f.Add("countTime", &C::countTime, engine::AtLeast(0)).Add("dragFly", &C::dragFly);
  f.Method("Init", &C::Init);
}

DASHPILE_COMPONENT(SaveMeUI)

}  // namespace game
