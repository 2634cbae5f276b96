// The gift screen: the draw (character or car, which car by rank, which colour, which
// character) with exactly its odds, the price of the box, the video that opens it once,
// ownership, the offer to take the prize into use, the prize car display; and the scene
// switcher that shows the sub-screens and banks the run's gold before a reload.
#include <gtest/gtest.h>

#include <set>

#include "economy/Shop.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/StoreSystem.h"
#include "riders/CharacterList.h"
#include "riders/RagdollPlayer.h"
#include "screens/GarageScene.h"
#include "screens/OtherScenes.h"
#include "screens/UIManager.h"
#include "screens/WinACarScene.h"
#include "services/ADManagerForThisGame.h"
#include "tests/screens/GiftGarageScenario.h"
#include "tests/support/VehicleScenario.h"

using engine::Object;
namespace sr = showroom;
namespace vs = vehiclescenario;

namespace {

// What a gift opened at a whole second `seed` must give, worked out from the generator alone.
struct Draw {
  bool character = false;
  // A car number from 0 to 5 or a character number from 0 to 19, depending on the flag above.
  int index = 0;
  int rank = 1;
};

// Replays the random calls of an opening in the same order and with the same ranges. Range leaves
// out its upper bound, so Range(1, 101) gives 1 to 100. A call that is added, dropped or moved
// shifts the values that follow it.
Draw Expected(int seed) {
  engine::Random random(seed);
  Draw d;
  const int r = random.Range(1, 101);
  if (r <= 93) {
    d.character = true;
    // With one candidate the result is 0 and goes unused, but the call still takes a step of the
    // generator.
    random.Range(0, 1);  // the one rider of star1Characters
    d.index = random.Range(0, sr::kCharacterCount);
    // The first draw covers all 20 characters; 70 times in 100 a second one, limited to 10 to 19,
    // replaces it. The second rig's share is therefore 0.7 + 0.3 x 0.5 = 0.85.
    if (random.Range(0, 100) < 70) d.index = random.Range(sr::kRig0Models, sr::kCharacterCount);
    return d;
  }
  const int rank = random.Range(1, 101);
  random.Range(0, 1);                                         // the one model of each rank list
  // The rank bands are 1 to 60, 61 to 90 and 91 to 100. The car numbers follow the model order: A
  // is 0, B starts at 1 and C at 1 + 3 = 4.
  if (rank <= 60) return {false, 0, 1};                       // A, one colour, no colour draw
  if (rank <= 90) return {false, 1 + random.Range(0, 3), 2};  // B
  return {false, 4 + random.Range(0, 2), 3};                  // C
}

struct Gift : ::testing::Test {
  void SetUp() override { s = sr::Load(world); }
  // The gift takes its seed from the whole seconds of this clock, so setting it chooses the draw.
  // WinNewCarPurchase is the variant that asks for gold.
  void OpenAt(double seconds) {
    world.GetTime().realtimeSinceStartup = seconds;
    s.gift->WinNewCar();
  }
  bool Active(const char* path) { return s.Find(path)->ActiveSelf(); }
  engine::Store& Store() { return engine::StoreOf(world); }
  // The prize on display is the model's Body, so the door is looked up below it. Its red tells
  // which material was used.
  float DoorRed(Object* car) {
    return car->FindChild("Door")->GetComponent<engine::MeshRenderer>()->material->color.r;
  }
  engine::World world;
  sr::Scene s;
};

TEST_F(Gift, EachOpeningDrawsExactlyAsTheOddsSayAndEveryPrizeCanComeUp) {
  s.switcher->ChangeToWinACarScene();
  std::set<int> cars, characters;
  int carPrizes = 0, secondRig = 0;
  const int kSeeds = 1500;
  for (int seed = 0; seed < kSeeds; ++seed) {
    // The fraction must make no difference: rounding up instead of cutting off would give the draw
    // of the next second.
    OpenAt(seed + 0.75);
    const Draw want = Expected(seed);
    ASSERT_EQ(s.gift->IsCharacterItem(), want.character) << "second " << seed;
    ASSERT_EQ(s.gift->NewItemIndex(), want.index) << "second " << seed;
    (want.character ? characters : cars).insert(want.index);
    carPrizes += want.character ? 0 : 1;
    secondRig += want.character && want.index >= sr::kRig0Models ? 1 : 0;
    if (seed % 50 == 0) vs::RunFrames(world, 1);  // let the replaced prizes go
  }
  EXPECT_EQ(cars.size(), size_t(sr::kCarCount)) << "every car number can be won";
  EXPECT_EQ(characters.size(), size_t(sr::kCharacterCount)) << "every character can be won";
  // The seeds are fixed, so the shares come out the same in each run. About 0.07 x 1500 = 105 cars
  // are expected, and the margin allows 75 to 135.
  EXPECT_NEAR(double(carPrizes) / kSeeds, 0.07, 0.02);
  // The divisor is the number of characters and not of openings, since 0.85 is a share among
  // characters.
  EXPECT_NEAR(double(secondRig) / (kSeeds - carPrizes), 0.85, 0.04);
}

TEST_F(Gift, RankBandsOfTheCarDrawAreSixtyThirtyTen) {
  // Car templates by rank: A one star, B two, C three; their child positions 0, 1, 2.
  std::map<int, int> byModel;
  for (int seed = 0; seed < 3000; ++seed) {
    // RandomCar draws from the world's generator, so seeding that and the mirror alike makes its
    // first roll known in advance.
    world.GetRandom().Seed(seed);
    engine::Random mirror(seed);
    const int r = mirror.Range(1, 101);
    const int model = s.gift->RandomCar();
    ASSERT_EQ(model, r <= 60 ? 0 : r <= 90 ? 1 : 2) << "r = " << r;
    ++byModel[model];
  }
  EXPECT_NEAR(byModel[2] / 3000.0, 0.10, 0.02);
  // A model's position turns into its first car number: A uses up one number and B three, so C
  // starts at 4.
  EXPECT_EQ(s.gift->GetCarIndexWithColor(0), 0);
  EXPECT_EQ(s.gift->GetCarIndexWithColor(1), 1);
  EXPECT_EQ(s.gift->GetCarIndexWithColor(2), 4);
}

TEST_F(Gift, TwoGiftsInTheSameWholeSecondDrawTheSame) {
  // Both times cut down to second 41, so they share a seed.
  OpenAt(41.1);
  const int first = s.gift->NewItemIndex();
  const bool character = s.gift->IsCharacterItem();
  OpenAt(41.9);
  EXPECT_EQ(s.gift->NewItemIndex(), first);
  EXPECT_EQ(s.gift->IsCharacterItem(), character);
}

// Finds a whole second at which the gift gives a car (or a character) of the wanted kind.
int SecondFor(bool character, int rank = 0) {
  // The search has no upper limit, so rank must be 0 for any car or 1 to 3; another value would
  // never match. For a character the rank is ignored.
  for (int seed = 0;; ++seed) {
    const Draw d = Expected(seed);
    if (d.character == character && (character || rank == 0 || d.rank == rank)) return seed;
  }
}

TEST_F(Gift, ACarPrizeIsOwnedShownEnlargedInItsColourWithItsStars) {
  s.switcher->ChangeToWinACarScene();
  for (int rank : {1, 2, 3}) {
    const int second = SecondFor(false, rank);
    OpenAt(second);
    const int number = s.gift->NewItemIndex();
    EXPECT_FALSE(s.gift->IsCharacterItem());
    // Read before a frame has run and before the offer is answered, as ownership waits for
    // neither.
    EXPECT_EQ(Store().GetInt("Car" + std::to_string(number)), 1) << "owned as it is drawn";
    Object* prize = s.gift->NewItem();
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->Parent(), &s.gift->Owner());
    EXPECT_NEAR(glm::distance(prize->Position(), s.Find("Gift/Point")->Position()), 0, 1e-4);
    EXPECT_NEAR(prize->LocalScale().y, 2.5f, 1e-6);
    // Colour c of a model is its material c: red 0.1 x (c + 1); model A keeps its own.
    const int first = number == 0 ? 0 : number < 4 ? 1 : 4;
    // Number 5, for example, is C's second colour: first is 4, so the red must be 0.1 x (5 - 4 +
    // 1) = 0.2.
    if (number > 0) {
      EXPECT_NEAR(DoorRed(prize), 0.1f * float(number - first + 1), 1e-5);
    }
    // The rank of the car won, not always one star.
    EXPECT_TRUE(Active("Gift/Star1"));
    // The stars add up: rank 2 shows the first two and rank 3 all three.
    EXPECT_EQ(Active("Gift/Star2"), rank >= 2) << "rank " << rank;
    EXPECT_EQ(Active("Gift/Star3"), rank >= 3) << "rank " << rank;
    EXPECT_FALSE(prize->FindChild("Wiper")->ActiveSelf()) << "animated parts stop";
    vs::RunFrames(world, 1);
  }
}

TEST_F(Gift, ACharacterPrizeIsOwnedAndStandsStillWithOneStar) {
  s.switcher->ChangeToWinACarScene();
  // Switched on by hand, so that the check at the end proves that a character prize turns it off.
  s.Find("Gift/Star2")->SetActive(true);
  OpenAt(SecondFor(true));
  const int number = s.gift->NewItemIndex();
  EXPECT_TRUE(s.gift->IsCharacterItem());
  EXPECT_EQ(Store().GetInt("Character" + std::to_string(number)), 1);
  Object* figure = s.gift->NewItem();
  ASSERT_NE(figure, nullptr);
  EXPECT_TRUE(figure->ActiveInHierarchy());
  EXPECT_NEAR(figure->LocalScale().x, 2.5f, 1e-6);
  // true brings in bodies on hidden objects. They are expected to be hidden, so a search without
  // it would miss the very ones to check.
  for (auto* body : figure->GetComponentsInChildren<engine::Rigidbody>(true))
    EXPECT_FALSE(body->Owner().ActiveSelf()) << body->Owner().Path();
  // The figure wears the character won: the one model of its rig that is switched on.
  auto* rider = s.Find("Gift/Figures")->GetComponent<game::RagdollPlayer>();
  const auto* model = rider->selectedCharacterList->selectedCharacter.Get();
  // The ten looks of a rig are numbered from 0: character 3 is Look03 and character 17 is Look17.
  EXPECT_EQ(model->Name(), (number < 10 ? "Look0" : "Look1") + std::to_string(number % 10));
  EXPECT_TRUE(Active("Gift/Star1"));
  EXPECT_FALSE(Active("Gift/Star2"));
  EXPECT_FALSE(Active("Gift/Star3"));
}

TEST_F(Gift, OpeningShowsTheEffectPlaysTheSoundsAndOffersThePrize) {
  s.switcher->ChangeToWinACarScene();
  EXPECT_TRUE(Active("Gift/Box"));
  OpenAt(3);
  EXPECT_FALSE(Active("Gift/Box"));
  EXPECT_TRUE(Active("Gift/Dialog"));
  EXPECT_FALSE(Active("Gift/OpenButton"));
  // Counted straight after the opening, since the clips last 0.3 seconds. Three at once means that
  // the sounds start together and not in turn.
  EXPECT_EQ(s.gift->Owner().GetComponent<engine::AudioSource>()->OneShotsPlaying().size(), 3u);
  int effects = 0;
  // The active flag matters, because the scene data holds an Effect that starts hidden and must
  // not count.
  for (auto& child : s.gift->Owner().Children())
    if (child->Name() == "Effect" && child->ActiveSelf()) ++effects;
  EXPECT_EQ(effects, 1);
  vs::RunSeconds(world, 5.1f);
  effects = 0;
  for (auto& child : s.gift->Owner().Children())
    if (child->Name() == "Effect" && child->ActiveSelf()) ++effects;
  EXPECT_EQ(effects, 0) << "the effect is gone after 5 s";
}

TEST_F(Gift, TheBoxCostsTwoHundredGold) {
  s.switcher->ChangeToWinACarScene();
  // One short of the price, so neither the gold nor the box may change. The exact 200 further down
  // is enough and leaves 0.
  s.shop->SetGold(199);
  s.gift->WinNewCarPurchase();
  EXPECT_EQ(s.shop->GetGold(), 199);
  EXPECT_TRUE(Active("Gift/Box"));
  EXPECT_EQ(s.gift->NewItem(), nullptr);
  s.shop->SetGold(200);
  s.gift->WinNewCarPurchase();
  EXPECT_EQ(s.shop->GetGold(), 0);
  EXPECT_FALSE(Active("Gift/Box"));
  EXPECT_NE(s.gift->NewItem(), nullptr);
}

TEST_F(Gift, TheVideoOpensTheBoxOnceForNoGold) {
  s.switcher->ChangeToWinACarScene();
  const int gold = s.shop->GetGold();
  world.FindFirst<game::ADManagerForThisGame>()->RequestOpenGift();
  EXPECT_EQ(s.gift->NewItem(), nullptr) << "paid by the ad manager's next collection";
  vs::RunFrames(world, 1);
  Object* prize = s.gift->NewItem();
  ASSERT_NE(prize, nullptr);
  // More frames give the ad manager the chance to pay again; a second payment would put another
  // object in the place of prize.
  vs::RunFrames(world, 10);
  EXPECT_EQ(s.gift->NewItem(), prize) << "paid once";
  EXPECT_EQ(s.shop->GetGold(), gold);
}

TEST_F(Gift, TakingTheCharacterIntoUseStoresItAndLeavesTheCar) {
  s.switcher->ChangeToWinACarScene();
  OpenAt(SecondFor(true));
  const int number = s.gift->NewItemIndex();
  s.gift->SelectCurrentCar();
  EXPECT_EQ(Store().GetInt("selectedCharacter"), number);
  EXPECT_EQ(Store().GetInt("selectedCar"), 0);
  EXPECT_FALSE(Active("Gift/Dialog"));
  EXPECT_TRUE(Active("Gift/OpenButton"));
  EXPECT_TRUE(Active("Gift/Box"));
  EXPECT_EQ(s.gift->NewItem(), nullptr);
}

TEST_F(Gift, TakingTheCarIntoUseStoresItAndLeavesTheCharacter) {
  s.switcher->ChangeToWinACarScene();
  // Rank 3 gives number 4 or 5, which differs from the initial 0, so the change of selectedCar
  // shows. 17 is the character in use when none was chosen.
  OpenAt(SecondFor(false, 3));
  const int number = s.gift->NewItemIndex();
  s.gift->SelectCurrentCar();
  EXPECT_EQ(Store().GetInt("selectedCar"), number);
  EXPECT_EQ(Store().GetInt("selectedCharacter"), 17);
}

TEST_F(Gift, TurningTheOfferDownKeepsTheChoiceAndThePrize) {
  s.switcher->ChangeToWinACarScene();
  // Rank 2 gives number 1 to 3, so a selectedCar of 0 afterwards shows that the prize was not
  // taken into use.
  OpenAt(SecondFor(false, 2));
  const int number = s.gift->NewItemIndex();
  s.gift->NoSelectCurrentCar();
  EXPECT_EQ(Store().GetInt("selectedCar"), 0);
  EXPECT_EQ(Store().GetInt("Car" + std::to_string(number)), 1);
  EXPECT_FALSE(Active("Gift/Dialog"));
  EXPECT_TRUE(Active("Gift/Box"));
}

TEST_F(Gift, ThePrizeCarIsShownInItsColourWithoutBeingOwned) {
  s.switcher->ChangeToWinACarScene();
  s.gift->ShowCar(5);
  Object* car = s.gift->NewItem();
  ASSERT_NE(car, nullptr);
  EXPECT_NEAR(DoorRed(car), 0.2f, 1e-5) << "car 5 is C in its colour 1";
  EXPECT_EQ(Store().GetInt("Car5"), 0);
  EXPECT_FALSE(Active("Gift/Box"));
  EXPECT_FALSE(Active("Gift/Dialog"));
  EXPECT_TRUE(car->FindChild("Fan")->ActiveSelf()) << "a Goat part keeps its animation";
  EXPECT_FALSE(car->FindChild("Wiper")->ActiveSelf());
  EXPECT_NEAR(car->LocalScale().z, 2.5f, 1e-6);
  s.gift->ShowCar(2);
  // A frame passes before the count below, so that the replaced car is gone; it would be counted
  // as a second Body otherwise.
  vs::RunFrames(world, 1);
  EXPECT_NEAR(DoorRed(s.gift->NewItem()), 0.2f, 1e-5) << "car 2 is B in its colour 1";
  int shown = 0;
  for (auto& child : s.gift->Owner().Children())
    if (child->Name() == "Body") ++shown;
  EXPECT_EQ(shown, 1) << "one prize car on display";
}

TEST_F(Gift, ANumberNoCarHoldsShowsNothing) {
  s.switcher->ChangeToWinACarScene();
  // The neighbours of the valid range: 6 is one past the last car and -1 one before the first.
  for (int number : {sr::kCarCount, -1}) {
    s.gift->ShowCar(number);
    EXPECT_EQ(s.gift->NewItem(), nullptr) << number;
  }
}

// ---------------------------------------------------------------- the scene switcher

// Exactly one panel is shown, and it is `panel`.
void ExpectPanel(const sr::Scene& s, const char* panel) {
  // Counting the open children catches a panel left open beside the wanted one, which the path
  // check alone would miss.
  int shown = 0;
  for (auto& child : s.Find("UI")->Children()) shown += child->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(s.Find(std::string("UI/") + panel)->ActiveSelf()) << panel;
}

TEST_F(Gift, TheSwitcherShowsEachSubScreenWithItsStage) {
  EXPECT_FALSE(Active("Gift")) << "both stages hidden at start";
  EXPECT_FALSE(Active("Garage"));
  s.switcher->ChangeToWinACarScene();
  EXPECT_TRUE(Active("Gift"));
  EXPECT_FALSE(Active("Garage"));
  EXPECT_TRUE(Active("Gift/Box")) << "the gift screen starts closed";
  ExpectPanel(s, "winACarUI");
  s.switcher->ChangeToGarageScene();
  EXPECT_FALSE(Active("Gift"));
  EXPECT_TRUE(Active("Garage"));
  EXPECT_EQ(s.garage->carCount, sr::kCarCount) << "the garage is built on opening";
  ExpectPanel(s, "garageUI");
  s.switcher->ChangeToCoinScene();
  EXPECT_FALSE(Active("Gift"));
  EXPECT_FALSE(Active("Garage"));
  ExpectPanel(s, "coinUI");
  // The gift stage is opened again so that the change to the result screen has something to hide.
  s.switcher->ChangeToWinACarScene();
  s.switcher->ChangeToResultScene();
  EXPECT_FALSE(Active("Gift"));
  EXPECT_FALSE(Active("Garage"));
  ExpectPanel(s, "resultUI");
}

TEST_F(Gift, LeavingForANewRunBanksTheGoldOfTheResultScreenOnce) {
  const int gold = s.shop->GetGold();
  s.shop->GainCurrentGold(35);
  // The reference turns false when its object is destroyed, which is how the reload is noticed.
  // The pointers in s belong to the old scene from then on, so the test goes on with again.
  engine::Ref<Object> before = s.Find("Shop");
  s.switcher->ChangeToStageScene();
  // The second call comes before a frame has carried out the reload. The gold must grow by 35 and
  // not by 70.
  s.switcher->ChangeToStageScene();
  vs::RunFrames(world, 1);
  EXPECT_FALSE(before) << "the scene was loaded afresh";
  sr::Scene again = sr::Find(world);
  ASSERT_NE(again.shop, nullptr);
  EXPECT_EQ(again.shop->GetGold(), gold + 35);
  EXPECT_EQ(again.shop->GetCurrentGold(), 0);
}

}  // namespace

namespace {

TEST_F(Gift, TheTraceTellsWhatTheGiftScreenAndTheGarageShow) {
  // These are lambdas because a trace value is a snapshot: calling them again reads the screens as
  // they are at that moment.
  auto gift = [&] { return engine::TraceKeys().at("gift")(world); };
  auto garage = [&] { return engine::TraceKeys().at("garage")(world); };
  EXPECT_EQ(gift()["shown"], false);
  EXPECT_EQ(gift()["boxOpen"], false);
  s.switcher->ChangeToWinACarScene();
  OpenAt(SecondFor(false, 3));
  auto g = gift();
  EXPECT_EQ(g["shown"], true);
  EXPECT_EQ(g["isCharacterItem"], false);
  EXPECT_EQ(g["newItemIndex"], s.gift->NewItemIndex());
  EXPECT_EQ(g["boxOpen"], true);
  EXPECT_EQ(g["prizeShown"], true);
  EXPECT_EQ(g["dialogShown"], true);
  s.gift->NoSelectCurrentCar();
  EXPECT_EQ(gift()["dialogShown"], false);
  EXPECT_EQ(gift()["boxOpen"], false);

  s.switcher->ChangeToGarageScene();
  // Moves from car 0 to car 1, which this store does not own, so it is locked and neither
  // selectable nor selected. The character shown is still the one in use.
  s.garage->Right();
  auto r = garage();
  EXPECT_EQ(r["shown"], true);
  EXPECT_EQ(r["carCount"], sr::kCarCount);
  EXPECT_EQ(r["currentCarIndex"], 1);
  EXPECT_EQ(r["uiCharacterIndex"], 17);
  EXPECT_EQ(r["carLocked"], true);
  EXPECT_EQ(r["carSelectable"], false);
  EXPECT_EQ(r["carSelected"], false);
  EXPECT_EQ(r["characterSelected"], true);
  EXPECT_EQ(r["characterSelectable"], false);
  EXPECT_EQ(r["characterLocked"], false);
  s.garage->Left();
  EXPECT_EQ(garage()["carSelected"], true);
  EXPECT_EQ(gift()["shown"], false);

  // A world without the two screens must report a discarded value, the JSON library's mark for no
  // value at all, which differs from null.
  engine::World bare;
  vs::LoadScene(bare, vs::Scene(vs::RoadObjects({})), "bare.json");
  EXPECT_TRUE(engine::TraceKeys().at("gift")(bare).is_discarded());
  EXPECT_TRUE(engine::TraceKeys().at("garage")(bare).is_discarded());
}

}  // namespace
