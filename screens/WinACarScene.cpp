/*
 * Runs the gift box from its closed state through the draw to the answer on using the prize.
 * WinNewCar clears the display and draws a character or a car; the draw puts an enlarged copy of a
 * scene object in newItem and unlocks its number in the shop, and Present stands the copy on the
 * stage. SelectCurrentCar and NoSelectCurrentCar end the offer and return to the closed box
 * through Init. newItemIndex is a character or a car number depending on isCharacterItem, so the
 * two belong together.
 */
#include "screens/WinACarScene.h"

#include <algorithm>

#include "course/VehicleMaterial.h"
#include "economy/Shop.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Slider.h"
#include "riders/CharacterList.h"
#include "riders/RagdollPlayer.h"
#include "screens/DisplayCar.h"
#include "screens/Goat.h"
#include "screens/RankStars.h"
#include "screens/UIManager.h"
#include "vehicle/vehicleController.h"

namespace game {

using engine::Object;

namespace {

void SetActive(Object* o, bool active) {
  if (o) o->SetActive(active);
}

// Every object at or under `root` that carries a T, switched off included.
template <class T>
std::vector<Object*> CarriersOf(Object& root) {
  std::vector<Object*> out;
  for (T* c : root.GetComponentsInChildren<T>(true)) out.push_back(&c->Owner());
  return out;
}

// The figure a model belongs to: the nearest object above the model that holds every bone its
// look follows (a look whose bones live beside it in the rig needs the rig copied with it).
// Never above `limit`, the rider.
Object* FigureRoot(Object& model, Object& limit) {
  // The search starts at the model's parent and climbs until every bone is held. Null bones count
  // as held, and a model without a skinned look keeps the starting object.
  Object* root = model.Parent() ? model.Parent() : &model;
  const auto* look = model.GetComponent<engine::SkinnedMeshRenderer>();
  if (!look) return root;
  auto holdsAll = [look](const Object* o) {
    return std::all_of(look->bones.begin(), look->bones.end(), [o](const auto& bone) {
      return !bone || bone.Get() == o || bone->IsDescendantOf(o);
    });
  };
  while (root != &limit && root->Parent() && !holdsAll(root)) root = root->Parent();
  return root;
}

}  // namespace

// At creation only the objects before this one are there; Init looks again.
void WinACarScene::Awake() {
  FindScene();
}

void WinACarScene::FindScene() {
  FindShop();
  if (!uiManager) uiManager = GetWorld().FindFirst<UIManager>(true);
}

Shop* WinACarScene::FindShop() {
  if (!shop) shop = GetWorld().FindFirst<Shop>(true);
  return shop.Get();
}

// ---------------------------------------------------------------- the box

void WinACarScene::Init() {
  FindScene();
  SetActive(presentBox, true);
  ClearNewItem();
  if (speedBar) speedBar->Owner().SetActive(false);
}

// The draws and ShowCar put only copies in newItem, so destroying it leaves the scene's own cars
// and riders in place.
void WinACarScene::ClearNewItem() {
  if (Object* item = newItem.Get()) GetWorld().Destroy(item);
  newItem = nullptr;
}

void WinACarScene::WinNewCarPurchase() {
  Shop* s = FindShop();
  if (s && s->UseGold(kGiftPrice)) WinNewCar();
}

void WinACarScene::WinNewCar() {
  // The draw follows the whole seconds of real time since the app started.
  GetRandom().Seed(static_cast<int>(GetTime().realtimeSinceStartup));
  ClearNewItem();
  // Whole numbers 1 to 100: 93 of them give a character, 7 a car.
  const int r = GetRandom().Range(1, 101);
  // Reset before the draw, so that a character does not show the stars of an earlier car prize.
  prizeRank = -1;
  // The car draw runs only for 94 to 100, and when it returns false the gift falls back to a
  // character. At 93 or below GainNewCar is not called at all.
  isCharacterItem = r <= 93 || !GainNewCar();
  if (isCharacterItem) GainNewCharacter();
  if (Object* item = newItem.Get()) Present(*item);
  SetActive(presentBox, false);
  PlayOpenEffect();
  SetActive(changeToNewCarDialog, true);
  SetActive(winACarButton, false);
  if (speedBar) speedBar->SetValue(0.333f);
  // A car prize shows its own rank; a character, or a car without one, a single star.
  SetActive(rankStar1Image, true);
  SetActive(rankStar2Image, false);
  SetActive(rankStar3Image, false);
  ShowRankStars(rankStar1Image, rankStar2Image, rankStar3Image, prizeRank);
}

void WinACarScene::PlayOpenEffect() {
  if (newCarEffect && newCarPoint) {
    Object* effect = GetWorld().Instantiate(*newCarEffect, newCarPoint->Position(),
                                            newCarEffect->Rotation(), &Owner());
    effect->SetActive(true);
    GetWorld().Destroy(effect, kEffectSeconds);
  }
  if (auto* source = Owner().GetComponent<engine::AudioSource>())
    for (const auto& clip : {winCarSound1, winCarSound2, winCarSound3}) source->PlayOneShot(clip);
}

// Stands the prize at the display point, enlarged, on the gift stage.
void WinACarScene::Present(Object& item) {
  // The parent changes first and the world placement follows, so the move under this object cannot
  // shift the prize off the display point.
  item.SetParent(&Owner(), false);
  if (newCarPoint) item.SetPositionAndRotation(newCarPoint->Position(), newCarPoint->Rotation());
  item.SetActive(true);
}

// ---------------------------------------------------------------- the draws

Object* WinACarScene::RandRankList(const std::vector<engine::Ref<Object>>& list) {
  // An empty list has no index to draw. Range excludes its upper bound, so three entries give 0 to
  // 2.
  if (list.empty()) return nullptr;
  return list[GetRandom().Range(0, static_cast<int>(list.size()))].Get();
}

// A draw of 60 still picks one star, 61 to 90 two and 91 to 100 three. The result is the car's
// place among its siblings, which GainNewCar uses as a child index of carsRoot, so the rank lists
// must hold direct children of carsRoot. An empty list, a null entry or a car without a parent
// gives 0, the first model.
int WinACarScene::RandomCar() {
  const int r = GetRandom().Range(1, 101);
  const auto& list = r <= 60 ? star1Cars : r <= 90 ? star2Cars : star3Cars;
  Object* car = RandRankList(list);
  if (!car || !car->Parent()) return 0;
  const auto& siblings = car->Parent()->Children();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == car) return static_cast<int>(i);
  return 0;
}

// Car numbers run through the models in child order, one for each colour. With 3, 1 and 4 colours,
// index 2 gives 3 + 1 = 4; an index past the end gives the total.
int WinACarScene::GetCarIndexWithColor(int index) const {
  int first = 0;
  if (carsRoot)
    for (int m = 0; m < index && m < static_cast<int>(carsRoot->ChildCount()); ++m)
      first += ColourCount(*carsRoot->Child(m));
  return first;
}

void WinACarScene::GainNewCharacter() {
  Object* riderObject = RandRankList(star1Characters);
  auto* rider = riderObject ? riderObject->GetComponentInChildren<RagdollPlayer>(true) : nullptr;
  if (!rider) {
    engine::LogLine("WinACarScene: star1Characters holds no rider to draw a character from");
    return;
  }
  engine::Random& random = GetRandom();
  newItemIndex = random.Range(0, rider->GetCharacterCount());
  // Seven draws in ten come from the second rig.
  const auto& rigs = rider->characterLists;
  // Character numbers continue from the first rig into the second: with 10 and 5 models this draws
  // 10 to 14. Otherwise the draw over all characters stands, which can also land in the second
  // rig.
  if (random.Range(0, 100) < 70 && rigs.size() >= 2 && rigs[0] && rigs[1]) {
    const int first = rigs[0]->ModelCount();
    newItemIndex = random.Range(first, first + rigs[1]->ModelCount());
  }
  // The change must come before the reads below, which take the rig and model the rider has now
  // selected.
  rider->ChangeCharacter(newItemIndex);
  CharacterList* rig = rider->selectedCharacterList.Get();
  Object* model = rig ? rig->selectedCharacter.Get() : nullptr;
  if (!model) return;
  Object* root = FigureRoot(*model, rider->Owner());
  // Copied beside the original, where the hidden rider keeps it switched off until it is shown.
  Object* figure = GetWorld().Instantiate(*root, root->Parent(), true);
  newItem = figure;
  if (Shop* s = FindShop()) s->UnlockCharacter(newItemIndex);
  // The figure stands still: no body of its ragdoll moves.
  for (Object* bone : CarriersOf<engine::Rigidbody>(*figure)) bone->SetActive(false);
  // The factor multiplies the figure's own scale, so 0.8 becomes 2. Cars get the prize scale
  // outright instead.
  figure->SetLocalScale(figure->LocalScale() * kPrizeScale);
}

bool WinACarScene::GainNewCar() {
  // RandomCar answers 0 even when it finds nothing, so there must be at least one child before its
  // result is used.
  if (!carsRoot || carsRoot->ChildCount() == 0) return false;
  const int m = RandomCar();
  Object* model = carsRoot->Child(m);
  const int colours = ColourCount(*model);
  if (colours <= 0) {
    engine::LogLine("WinACarScene: car model '", model->Name(),
                    "' has no colours and takes no car number; the gift is a character");
    return false;
  }
  // A model without a VehicleMaterial has no colour to draw; -1 tells the copy so and counts as
  // colour 0 in the car number.
  const int colour = model->GetComponent<VehicleMaterial>() ? GetRandom().Range(0, colours) : -1;
  Object* copy = CopyDisplayCar(*model, Owner(), colour);
  if (!copy) return false;
  // The prize fields are written only once the copy exists, so a false return leaves them
  // untouched for the character draw. A model starting at 4 with colour 2 gives car number 6.
  newItemIndex = GetCarIndexWithColor(m) + std::max(colour, 0);
  newItem = copy;
  prizeRank = model->GetComponent<vehicleController>()->rankStar;
  if (Shop* s = FindShop()) s->UnlockCar(newItemIndex);
  for (Object* part : CarriersOf<engine::Animator>(*copy)) part->SetActive(false);
  copy->SetLocalScale(engine::Vec3(kPrizeScale));
  return true;
}

// Finds the model whose number range holds itemIndex: with 3, 1 and 4 colours, number 5 is the
// third model's colour 1. A number outside every range leaves the current prize standing. The
// index, kind and rank of the last opened box are not changed here.
void WinACarScene::ShowCar(int itemIndex) {
  SetActive(presentBox, false);
  if (!carsRoot) return;
  int first = 0;
  for (auto& child : carsRoot->Children()) {
    const int colours = ColourCount(*child);
    if (itemIndex >= first && itemIndex < first + colours) {
      Object* copy = CopyDisplayCar(*child, Owner(), itemIndex - first);
      if (!copy) return;
      // The old prize goes only after the new copy has succeeded, so a failed copy does not empty
      // the stage.
      ClearNewItem();
      newItem = copy;
      // Animated parts are hidden except those that carry a Goat; GainNewCar hides them without
      // that exception.
      for (auto* animator : copy->GetComponentsInChildren<engine::Animator>(true))
        if (!animator->Owner().GetComponent<Goat>()) animator->Owner().SetActive(false);
      copy->SetLocalScale(engine::Vec3(kPrizeScale));
      Present(*copy);
      return;
    }
    first += colours;
  }
}

// ---------------------------------------------------------------- the offer

void WinACarScene::SelectCurrentCar() {
  if (Shop* s = FindShop()) {
    if (isCharacterItem)
      s->SelectCharacter(newItemIndex);
    else
      s->SelectCar(newItemIndex);
  }
  NoSelectCurrentCar();
}

// Both answers to the offer end here. Init destroys the displayed copy, which the shop does not
// need because it was given only the number.
void WinACarScene::NoSelectCurrentCar() {
  SetActive(changeToNewCarDialog, false);
  SetActive(winACarButton, true);
  Init();
}

void WinACarScene::Fields(engine::FieldList<WinACarScene>& f) {
  using C = WinACarScene;
  f.Add("carsRoot", &C::carsRoot).Add("newCarPoint", &C::newCarPoint);
  f.Add("presentBox", &C::presentBox);
  f.Add("winCarSound1", &C::winCarSound1).Add("winCarSound2", &C::winCarSound2);
  f.Add("winCarSound3", &C::winCarSound3).Add("newCarEffect", &C::newCarEffect);
  f.Add("shop", &C::shop).Add("speedBar", &C::speedBar).Add("uiManager", &C::uiManager);
  f.Add("newItem", &C::newItem).Add("winACarButton", &C::winACarButton);
  f.Add("changeToNewCarDialog", &C::changeToNewCarDialog);
  f.Add("rankStar1Image", &C::rankStar1Image).Add("rankStar2Image", &C::rankStar2Image);
  f.Add("rankStar3Image", &C::rankStar3Image);
  f.Add("star3Cars", &C::star3Cars).Add("star2Cars", &C::star2Cars);
  f.Add("star1Cars", &C::star1Cars).Add("star1Characters", &C::star1Characters);
  f.Add("newItemIndex", &C::newItemIndex).Add("isCharacterItem", &C::isCharacterItem);
  f.Method("Init", &C::Init).Method("WinNewCarPurchase", &C::WinNewCarPurchase);
  f.Method("WinNewCar", &C::WinNewCar).Method("SelectCurrentCar", &C::SelectCurrentCar);
  f.Method("NoSelectCurrentCar", &C::NoSelectCurrentCar);
}

DASHPILE_COMPONENT(WinACarScene)

}  // namespace game
