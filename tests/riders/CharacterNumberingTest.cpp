// Character numbering across rigs, the passenger look, copies of a rider, and connecting the
// bone relays to the car.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "riders/CharacterInfo.h"
#include "riders/CharacterList.h"
#include "riders/RagdollCollider.h"
#include "riders/RagdollPlayer.h"
#include "tests/support/RiderScenario.h"
#include "vehicle/vehicleController.h"

namespace {

using engine::Object;
using riderscenario::BuildRider;

// Which model of which rig shows, as active flags in the hierarchy.
std::vector<std::pair<int, int>> Shown(const riderscenario::Rider& r) {
  // Pairs come out ordered by rig, then by model, so they can be compared with a literal list. The
  // hierarchy flag matters: a model that is switched on inside a hidden rig is not counted.
  std::vector<std::pair<int, int>> shown;
  for (size_t i = 0; i < r.rigs.size(); ++i)
    for (size_t m = 0; m < r.rigs[i]->characters.size(); ++m)
      if (r.rigs[i]->characters[m]->ActiveInHierarchy())
        shown.emplace_back(static_cast<int>(i), static_cast<int>(m));
  return shown;
}

// Numbers run on from one rig to the next. With 3 and 5 models, 0 to 2 belong to rig 0 and 3 to 7
// to rig 1, so number 7 is model 7 - 3 = 4 of rig 1.
TEST(CharacterNumbering, RunsRigByRigAndShowsExactlyTheChosenModel) {
  engine::World world;
  auto r = BuildRider(world, {3, 5});
  EXPECT_EQ(r.player->GetCharacterCount(), 8);

  struct Case {
    int index, rig, model;
  };
  // Covers the first and last number of both rigs, where an off-by-one would show. The final step
  // from 7 to 4 stays within rig 1, so there the old model has to be hidden without a change of
  // rig.
  const Case cases[] = {{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {7, 1, 4}, {4, 1, 1}};
  for (const auto& c : cases) {
    game::CharacterInfo* info = r.player->ChangeCharacter(c.index);
    Object* model = r.rigs[c.rig]->characters[c.model];
    EXPECT_EQ(info, model->GetComponent<game::CharacterInfo>()) << "character " << c.index;
    EXPECT_EQ(Shown(r), (std::vector<std::pair<int, int>>{{c.rig, c.model}}))
        << "character " << c.index;
    EXPECT_EQ(r.player->selectedCharacterList.Get(), r.rigs[c.rig]) << "character " << c.index;
    EXPECT_TRUE(r.rigs[c.rig]->Owner().ActiveSelf());
    // The expression 1 - c.rig names the other rig, which works only because this rider has
    // exactly two.
    EXPECT_FALSE(r.rigs[1 - c.rig]->Owner().ActiveSelf()) << "character " << c.index;
    EXPECT_EQ(r.rigs[c.rig]->selectedCharacter.Get(), model);
    EXPECT_EQ(r.player->SelectedCharacter(), c.index);
  }
  // Numbers 3 and 4 are neighbours in rig 1 with different flags, so the returned info must come
  // from the chosen model and not just from its rig.
  EXPECT_TRUE(r.player->ChangeCharacter(3)->isGirl == false);
  EXPECT_TRUE(r.player->ChangeCharacter(4)->isGirl);
}

TEST(CharacterNumbering, ANumberNoRigHoldsShowsNothingAndReturnsNone) {
  engine::World world;
  auto r = BuildRider(world, {3, 5});
  // Starts from a visible character, so that the checks below prove something was hidden and did
  // not merely start out hidden.
  r.player->ChangeCharacter(3);
  // Valid numbers are 0 to 7: 8 is one past the end, 9 lies further out, and -1 is below the
  // start.
  for (int index : {8, 9, -1}) {
    EXPECT_EQ(r.player->ChangeCharacter(index), nullptr) << index;
    EXPECT_FALSE(r.rigs[0]->Owner().ActiveSelf()) << index;
    EXPECT_FALSE(r.rigs[1]->Owner().ActiveSelf()) << index;
    EXPECT_TRUE(Shown(r).empty()) << index;
  }
  // The rig alone hides every model for a number outside its list.
  r.player->ChangeCharacter(5);
  // A rig counts its own models from zero. The player's number 5 is model 2 of rig 1, but to the
  // rig itself 5 is one past its last model, 4.
  EXPECT_EQ(r.rigs[1]->ChangeCharacter(5), nullptr);
  for (auto& model : r.rigs[1]->characters) EXPECT_FALSE(model->ActiveSelf());
}

TEST(CharacterNumbering, ModelsWithTheirOwnRootsSwitchRootsAlong) {
  engine::World world;
  auto r = BuildRider(world, {3});
  game::CharacterList* rig = r.rigs[0];
  // Model 2 gets a root of its own.
  Object* otherRoot = world.CreateObject("OtherRoot", &rig->Owner());
  rig->characters[2]->SetParent(otherRoot, false);

  EXPECT_NE(rig->ChangeCharacter(0), nullptr);
  EXPECT_FALSE(otherRoot->ActiveSelf());  // first choice: every other root goes dark
  EXPECT_EQ(rig->selectedCharacterRoot.Get(), rig->characters[0]->Parent());
  rig->ChangeCharacter(2);
  EXPECT_TRUE(otherRoot->ActiveSelf());
  EXPECT_FALSE(rig->characters[0]->Parent()->ActiveSelf());
  // Needs both switches: the model itself has to be on and so does its new root.
  EXPECT_TRUE(rig->characters[2]->ActiveInHierarchy());
  EXPECT_EQ(rig->selectedCharacterRoot.Get(), otherRoot);
}

TEST(DisableAnimation, SwitchesOffTheHipOfEveryRig) {
  engine::World world;
  auto r = BuildRider(world, {2, 3});
  r.player->ChangeCharacter(3);
  r.player->DisableAnimation();
  // Rig 0 is not the chosen one here, yet its hip must go off too.
  for (auto* rig : r.rigs) EXPECT_FALSE(rig->boneHip->ActiveSelf());
  EXPECT_TRUE(r.rigs[1]->Owner().ActiveSelf()) << "the rig itself still shows";
}

TEST(PassengerCharacter, ShowsTheOffsetNumberAndKeepsTheChosenCharacter) {
  engine::World world;
  auto r = BuildRider(world, {3, 5});
  r.player->passengerCharacter = 5;
  r.player->ChangeCharacter(1);
  r.player->ChangeToPassengerCharacter(2);  // character 7: rig 1, model 4
  EXPECT_EQ(Shown(r), (std::vector<std::pair<int, int>>{{1, 4}}));
  EXPECT_EQ(r.player->selectedCharacterList.Get(), r.rigs[1]);
  // The passenger look leaves the stored number alone. ChangeToSelectedCharacter relies on that to
  // find the way back to character 1, which is model 1 of rig 0.
  EXPECT_EQ(r.player->SelectedCharacter(), 1);
  r.player->ChangeToSelectedCharacter();
  EXPECT_EQ(Shown(r), (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST(RiderCopy, ShowsTheSameCharacterWithItsOwnRig) {
  engine::World world;
  auto r = BuildRider(world, {3, 5});
  r.player->ChangeCharacter(6);  // rig 1, model 3
  // Puts the original in Run, so that finding the copy in Ready further down shows that the state
  // is not carried over.
  r.player->SetState(game::RagdollPlayer::State::Run);

  Object* copy = world.Instantiate(*r.object, {1, 2, 3}, engine::Identity());
  auto* player = copy->GetComponent<game::RagdollPlayer>();
  ASSERT_NE(player, nullptr);
  game::CharacterList* copyRig = player->selectedCharacterList.Get();
  ASSERT_NE(copyRig, nullptr);
  // References that point inside the copied rider must lead to the copy's own parts. If this one
  // still led to the original rig, a change of look on the copy would alter the template.
  EXPECT_NE(copyRig, r.rigs[1]);
  EXPECT_TRUE(copyRig->Owner().IsDescendantOf(copy));
  EXPECT_EQ(copyRig, player->characterLists[1].Get());
  EXPECT_FALSE(player->characterLists[0]->Owner().ActiveSelf());
  EXPECT_TRUE(copyRig->characters[3]->ActiveInHierarchy());
  EXPECT_EQ(copyRig->selectedCharacter.Get(), copyRig->characters[3].Get());
  for (int m : {0, 1, 2, 4}) EXPECT_FALSE(copyRig->characters[m]->ActiveSelf()) << m;
  EXPECT_EQ(player->SelectedCharacter(), 6);
  EXPECT_EQ(player->currentState, game::RagdollPlayer::State::Ready);
  // The copy's hip is its own, so the car steers the copy, not the template.
  EXPECT_TRUE(copyRig->boneHip->IsDescendantOf(copy));
}

TEST(ConnectWithVehicle, ReachesEveryBoneOfEveryRigAndEveryLaterCopy) {
  engine::World world;
  auto r = BuildRider(world, {3, 5});
  r.player->ChangeCharacter(0);  // rig 1 is switched off now
  auto* car = riderscenario::BuildBareCar(world);
  r.player->ConnectWithVehicle(car);

  // The argument true takes in inactive objects; without it the relays of the hidden rig would be
  // missed.
  auto relaysOf = [](Object* rider) {
    return rider->GetComponentsInChildren<game::RagdollCollider>(true);
  };
  // Fixes the count first, since the loop below would also pass on an empty list.
  ASSERT_EQ(relaysOf(r.object).size(), 4u);
  for (auto* relay : relaysOf(r.object)) EXPECT_EQ(relay->vehicle.Get(), car);

  // A passenger copy may take a look from the rig that was off when the car connected.
  r.object->SetActive(false);
  Object* copy = world.Instantiate(*r.object, {0, 0, 0}, engine::Identity());
  copy->GetComponent<game::RagdollPlayer>()->ChangeToPassengerCharacter(4);
  copy->SetActive(true);
  for (auto* relay : relaysOf(copy)) {
    // The car lies outside the rider, so the copy keeps the same reference to it, while boneHip
    // lies inside and has to lead to the copy's own hip.
    EXPECT_EQ(relay->vehicle.Get(), car);
    EXPECT_TRUE(relay->boneHip->IsDescendantOf(copy));
  }
}

}  // namespace
