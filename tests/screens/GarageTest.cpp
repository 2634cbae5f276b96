// The garage: the row of display cars over the car numbering, its slide to the current car,
// the step buttons and sliders with their ends, the signs, speed bar and stars, and choosing
// only what is owned, stored and applied at once to the car in play.
#include <gtest/gtest.h>

#include "economy/Shop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/StoreSystem.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "riders/CharacterList.h"
#include "riders/RagdollPlayer.h"
#include "screens/GarageCar.h"
#include "screens/GarageScene.h"
#include "screens/OtherScenes.h"
#include "screens/RankStars.h"
#include "tests/screens/GiftGarageScenario.h"
#include "tests/support/VehicleScenario.h"
#include "vehicle/vehicleController.h"

using engine::Object;
namespace sr = showroom;
namespace vs = vehiclescenario;

namespace {

// Opens the garage over a prepared store and checks what it shows and what a choice changes. Tests
// step through cars and characters with the garage's own methods or its sliders, then read the
// row, signs, sliders and stars. Browsing moves only the garage's indices; choosing goes on to the
// shop, the store and the car in play, and is refused for anything not owned. Open has to run
// first, since the scene is empty until then.
struct Garage : ::testing::Test {
  // The store is filled before loading, with entries such as Car4 set to 1 for an owned car. Left
  // empty, the garage opens on car 0 and character 17, both of them chosen.
  void Open(const nlohmann::json& store = nlohmann::json::object()) {
    sr::Options options;
    options.store = store;
    s = sr::Load(world, options);
    s.switcher->ChangeToGarageScene();
    vs::RunFrames(world, 1);
  }
  // The children stand in the order of the car numbers, so k is both the place in the row and the
  // car's number.
  Object* Display(int k) { return s.garage->Row()->Child(size_t(k)); }
  bool Shown(const char* sign) { return s.Find(std::string("Garage/") + sign)->ActiveSelf(); }
  // Which car sign and which character sign show: "chosen", "select" or "locked".
  std::string CarSign() {
    // The three flags add up as 0 or 1, so this catches two signs at once as well as none. The
    // tests of the signs get that check with every call.
    EXPECT_EQ(Shown("ChosenCar") + Shown("SelectCar") + Shown("LockCar"), 1);
    return Shown("ChosenCar") ? "chosen" : Shown("SelectCar") ? "select" : "locked";
  }
  std::string CharacterSign() {
    EXPECT_EQ(Shown("ChosenCharacter") + Shown("SelectCharacter") + Shown("LockCharacter"), 1);
    return Shown("ChosenCharacter") ? "chosen" : Shown("SelectCharacter") ? "select" : "locked";
  }
  engine::Slider& Slider(const char* name) {
    return *s.Find(std::string("Garage/") + name)->GetComponent<engine::Slider>();
  }
  engine::World world;
  sr::Scene s;
};

// Red alone is enough to tell the colours of one model apart, because the expected values differ
// within each model.
float DoorRed(Object* holder) {
  return holder->Child(0)
      ->FindChild("Door")
      ->GetComponent<engine::MeshRenderer>()
      ->material->color.r;
}

TEST_F(Garage, TheRowHoldsOneDisplayCarPerCarNumberInItsColour) {
  Open();
  Object* row = s.garage->Row();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Name(), "DisplayCars");
  EXPECT_EQ(row->Parent(), &s.garage->Owner());
  ASSERT_EQ(row->ChildCount(), size_t(sr::kCarCount));
  EXPECT_EQ(s.garage->carCount, sr::kCarCount);
  EXPECT_EQ(s.garage->characterCount, sr::kCharacterCount);
  // The numbering runs through every colour of a model before the next model: A has number 0, B
  // has 1 to 3 and C has 4 and 5. Stars and speed belong to the model and so repeat across its
  // colours.
  const char* models[] = {"A", "B", "B", "B", "C", "C"};
  const float red[] = {0.9f, 0.1f, 0.2f, 0.3f, 0.1f, 0.2f};  // A keeps the door's own colour
  const int stars[] = {1, 2, 2, 2, 3, 3};
  const float speeds[] = {0.1f, 0.2f, 0.2f, 0.2f, 0.25f, 0.25f};
  for (int k = 0; k < sr::kCarCount; ++k) {
    EXPECT_EQ(Display(k)->Name(), models[k]);
    auto* car = Display(k)->GetComponent<game::GarageCar>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->rankStar, stars[k]);
    EXPECT_FLOAT_EQ(car->speed, speeds[k]);
    // Car 0 is not painted and keeps the colour of its own material, so it is only compared with
    // car 1 further down.
    if (k > 0) {
      EXPECT_NEAR(DoorRed(Display(k)), red[k], 1e-5) << k;
    }
  }
  EXPECT_NE(DoorRed(Display(0)), DoorRed(Display(1)));
  // The wheels stand by the body as pictures, where they stand on the car.
  Object* body = Display(4)->Child(0);
  Object* wheel = body->FindChild("WheelRB");
  ASSERT_NE(wheel, nullptr);
  EXPECT_NE(wheel->GetComponent<engine::MeshRenderer>(), nullptr);
  auto* model = s.Find("Cars/C")->GetComponent<game::vehicleController>();
  // The real car and its display copy stand in different places, so each wheel is measured in the
  // space of its own body before the two are compared.
  const auto onCar = model->vehicleBody->InverseTransformPoint(model->wheelRightBack->Position());
  const auto onShow = body->InverseTransformPoint(wheel->Position());
  EXPECT_NEAR(glm::distance(onCar, onShow), 0, 1e-4);
  // The sliders and the scroll bar span the row and the characters.
  EXPECT_FLOAT_EQ(Slider("CarSlider").maxValue, sr::kCarCount - 1);
  // Slider values are indices from 0, so the maximum is one less than the count, while the scroll
  // bar takes the number of steps itself.
  EXPECT_FLOAT_EQ(Slider("CharacterSlider").maxValue, sr::kCharacterCount - 1);
  EXPECT_EQ(s.Find("Garage/Scroll")->GetComponent<engine::Scrollbar>()->numberOfSteps,
            sr::kCarCount);
}

TEST_F(Garage, TheRowSlidesSoThatTheCurrentCarStandsAtTheDisplayPoint) {
  Open();
  Object* centre = s.Find("Garage/Centre");
  // Both ends and a car between them.
  for (int current : {0, 3, 5}) {
    s.garage->ChangeCurrentCar(current);
    vs::RunFrames(world, 1);
    // The row moves and the cars keep their places in it. With car 3 current the row is shifted by
    // three distances, which puts car 3 on the point and car 5 two distances to its negative side.
    EXPECT_NEAR(s.garage->Row()->LocalPosition().x, sr::kBetweenDist * current, 1e-4);
    for (int k = 0; k < sr::kCarCount; ++k) {
      const float off = sr::kBetweenDist * float(current - k);
      EXPECT_NEAR(Display(k)->Position().x, centre->Position().x + off, 1e-3) << k;
      EXPECT_NEAR(Display(k)->Position().z, centre->Position().z, 1e-3);
      // The dot product of two unit quaternions is 1 when they describe the same turn.
      EXPECT_NEAR(glm::dot(Display(k)->Rotation(), centre->Rotation()), 1, 1e-5)
          << "turned as the point";
    }
    // The bar runs from 0 to 1 over the row, so car 3 of 0 to 5 stands at 0.6.
    EXPECT_NEAR(s.Find("Garage/Scroll")->GetComponent<engine::Scrollbar>()->value,
                current / float(sr::kCarCount - 1), 1e-5);
  }
}

TEST_F(Garage, StepsStopAtBothEndsOfTheRowAndOfTheCharacters) {
  Open();
  EXPECT_EQ(s.garage->currentCarIndex, 0);
  s.garage->Left();
  EXPECT_EQ(s.garage->currentCarIndex, 0);
  // Two steps more than there are cars, so the last ones push against the end and must neither
  // wrap nor run over.
  for (int i = 0; i < sr::kCarCount + 2; ++i) s.garage->Right();
  EXPECT_EQ(s.garage->currentCarIndex, sr::kCarCount - 1);
  EXPECT_FLOAT_EQ(Slider("CarSlider").value, sr::kCarCount - 1) << "the slider follows";
  s.garage->Left();
  EXPECT_EQ(s.garage->currentCarIndex, sr::kCarCount - 2);
  // The car steps above must leave the character where it was.
  EXPECT_EQ(s.garage->uiCharacterIndex, 17);
  for (int i = 0; i < 5; ++i) s.garage->RightCharacter();
  EXPECT_EQ(s.garage->uiCharacterIndex, sr::kCharacterCount - 1);
  for (int i = 0; i < 25; ++i) s.garage->LeftCharacter();
  EXPECT_EQ(s.garage->uiCharacterIndex, 0);
  EXPECT_FLOAT_EQ(Slider("CharacterSlider").value, 0);
}

TEST_F(Garage, SlidersPickTheWholeNumberTheyPointAt) {
  Open();
  // With whole numbers on, the slider itself could round 4.7. Switched off, the garage has to make
  // the index, and it cuts down to 4 and does not round up to 5.
  Slider("CarSlider").wholeNumbers = false;
  // Sets the value without the change event, so the handler called next is what moves the garage.
  Slider("CarSlider").SetValueWithoutNotify(4.7f);
  s.garage->OnChangeVehicleSlider();
  EXPECT_EQ(s.garage->currentCarIndex, 4);
  Slider("CharacterSlider").SetValueWithoutNotify(12);
  s.garage->OnChangeCharacterSlider();
  EXPECT_EQ(s.garage->uiCharacterIndex, 12);
  EXPECT_EQ(s.garage->currentCarIndex, 4);
}

TEST_F(Garage, TheShownCarCarriesTheShownCharacterStandingStill) {
  Open();
  s.garage->Right();
  s.garage->LeftCharacter();
  auto* rider = Display(1)->GetComponentInChildren<game::RagdollPlayer>(true);
  ASSERT_NE(rider, nullptr);
  // One step down from the 17 the garage opens with, shown on the car that was stepped to.
  EXPECT_EQ(rider->SelectedCharacter(), 16);
  EXPECT_EQ(rider->selectedCharacterList->selectedCharacter->Name(), "Look16");
  // The hip bone of each character's rig is off, not just that of the one shown, so no ragdoll
  // moves on the display car.
  for (auto& rig : rider->characterLists) EXPECT_FALSE(rig->boneHip->ActiveSelf());
}

TEST_F(Garage, SignsSpeedAndStarsDescribeTheShownCar) {
  // Car 4 is owned but not chosen, which is the one case that shows the select sign.
  Open({{"Car4", 1}});
  struct Case {
    int car;
    const char* sign;
    float speedBar;
    bool star2, star3;
  };
  // The bar is the speed as a share of 0.25, the fastest in the row: 0.1 gives 0.4 and 0.2 gives
  // 0.8. The last case goes back from three stars to two, so the third star has to be switched off
  // again.
  for (const Case& c : {Case{0, "chosen", 0.4f, false, false}, Case{1, "locked", 0.8f, true, false},
                        Case{4, "select", 1.0f, true, true}, Case{5, "locked", 1.0f, true, true},
                        Case{2, "locked", 0.8f, true, false}}) {
    s.garage->ChangeCurrentCar(c.car);
    EXPECT_EQ(CarSign(), c.sign) << "car " << c.car;
    EXPECT_NEAR(Slider("Speed").value, c.speedBar, 1e-5) << "car " << c.car;
    EXPECT_TRUE(Shown("Star1"));
    EXPECT_EQ(Shown("Star2"), c.star2) << "car " << c.car;
    EXPECT_EQ(Shown("Star3"), c.star3) << "car " << c.car;
  }
}

TEST(RankStars, ShowThatManyStarsAndIgnoreOtherRanks) {
  engine::World world;
  Object* stars[] = {world.CreateObject("1"), world.CreateObject("2"), world.CreateObject("3")};
  for (Object* star : stars) star->SetActive(false);
  struct Case {
    int rank;
    bool shown[3];
  };
  // The cases share the same three stars, so their order matters. Rank -1 leaves all of them off,
  // 4 and 0 leave the three lit by rank 3, and 2 then has to put the third out.
  for (const Case& c :
       {Case{-1, {false, false, false}}, Case{1, {true, false, false}}, Case{3, {true, true, true}},
        Case{4, {true, true, true}}, Case{0, {true, true, true}}, Case{2, {true, true, false}}}) {
    game::ShowRankStars(stars[0], stars[1], stars[2], c.rank);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stars[i]->ActiveSelf(), c.shown[i]) << c.rank << " " << i;
  }
}

TEST_F(Garage, OnlyAnOwnedCarCanBeChosenAndItIsDrivenAtOnce) {
  Open();
  s.garage->ChangeCurrentCar(2);
  EXPECT_EQ(CarSign(), "locked");
  s.garage->SelectCurrentCar();  // a call the hidden button cannot make
  EXPECT_EQ(s.shop->selectedCar, 0);
  EXPECT_EQ(engine::StoreOf(world).GetInt("selectedCar"), 0);
  EXPECT_EQ(s.shop->CurrentCar()->Name(), "A");

  s.shop->UnlockCar(2);
  // Selecting the same car again brings the sign up to date after the unlocking.
  s.garage->ChangeCurrentCar(2);
  EXPECT_EQ(CarSign(), "select");
  s.garage->SelectCurrentCar();
  EXPECT_EQ(CarSign(), "chosen") << "in the same call";
  EXPECT_EQ(engine::StoreOf(world).GetInt("selectedCar"), 2);
  Object* car = s.shop->CurrentCar();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->Name(), "B");
  // Car 2 is the second of B's three colours, number 1 counted from 0, so the door of the car in
  // play must have the same 0.2 red as display car 2.
  auto* body = car->GetComponent<game::vehicleController>()->vehicleBody.Get();
  EXPECT_NEAR(body->FindChild("Door")->GetComponent<engine::MeshRenderer>()->material->color.r,
              0.2f, 1e-5)
      << "B in its colour 1";
  EXPECT_EQ(s.garage->Row()->ChildCount(), size_t(sr::kCarCount)) << "the row is not rebuilt";
}

TEST_F(Garage, OnlyAnOwnedCharacterCanBeChosenAndItRidesAtOnce) {
  Open();
  EXPECT_EQ(CharacterSign(), "chosen");
  s.garage->RightCharacter();
  EXPECT_EQ(CharacterSign(), "locked");
  s.garage->SelectCurrentCharacter();
  // The refused choice leaves the shop on the character it had, although 18 is the one on display.
  EXPECT_EQ(s.shop->selectedCharacter, 17);

  s.shop->UnlockCharacter(18);
  // The index stays the same; the call is made to refresh the signs, and it refreshes the
  // character's sign along with the car's.
  s.garage->ChangeCurrentCar(s.garage->currentCarIndex);
  EXPECT_EQ(CharacterSign(), "select");
  s.garage->SelectCurrentCharacter();
  EXPECT_EQ(CharacterSign(), "chosen");
  EXPECT_EQ(engine::StoreOf(world).GetInt("selectedCharacter"), 18);
  auto* body = s.shop->CurrentCar()->GetComponent<game::vehicleController>()->vehicleBody.Get();
  // Looks for the rider in the car in play and not in the row, so the choice must have reached the
  // car that is driven.
  EXPECT_EQ(body->GetComponentInChildren<game::RagdollPlayer>()->SelectedCharacter(), 18);
}

TEST_F(Garage, OpenedOnTheStoredChoice) {
  // Both the choice and its ownership are stored, and the garage must start on these and not on
  // car 0 and character 17.
  Open({{"selectedCar", 4}, {"Car4", 1}, {"selectedCharacter", 3}, {"Character3", 1}});
  EXPECT_EQ(s.garage->currentCarIndex, 4);
  EXPECT_EQ(s.garage->uiCharacterIndex, 3);
  EXPECT_FLOAT_EQ(Slider("CarSlider").value, 4);
  EXPECT_FLOAT_EQ(Slider("CharacterSlider").value, 3);
  EXPECT_EQ(CarSign(), "chosen");
  EXPECT_EQ(CharacterSign(), "chosen");
}

TEST_F(Garage, OpeningAgainBuildsOneFreshRow) {
  Open();
  s.switcher->ChangeToResultScene();
  s.switcher->ChangeToGarageScene();
  vs::RunFrames(world, 1);
  int rows = 0;
  // Counts by name among all children of the garage, so a row left over from the first opening
  // would make it 2.
  for (auto& child : s.garage->Owner().Children()) rows += child->Name() == "DisplayCars" ? 1 : 0;
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(s.garage->carCount, sr::kCarCount);
  // The slider's range must come out the same as after one opening, not grow with the cars of the
  // second row.
  EXPECT_FLOAT_EQ(Slider("CarSlider").maxValue, sr::kCarCount - 1);
}

}  // namespace
