// Numbers read back from the save: a hand-edited or foreign save may hold any 64-bit value under
// any key. Each reader keeps its number in range (a log line names the key and the value, and
// the nearest sane value is played), and gold and levels saturate instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "economy/LevelUpManager.h"
#include "economy/Shop.h"
#include "engine/core/Log.h"
#include "engine/store/StoreSystem.h"
#include "screens/UIManager.h"
#include "stage/StageManager.h"
#include "tests/support/FlowScenario.h"
#include "tests/support/VehicleScenario.h"

namespace {

namespace fs = flowscenario;
namespace vs = vehiclescenario;
using game::StageManager;

// Runs a table of stored numbers through the running game. For a row, the test writes the number
// into a fresh world's store, loads the flow scene, adds an upgrade manager, lets the row's
// function act, and compares the number that comes out; then it checks whether the log named the
// key and value. Some functions read what the game holds, others act first and read the store
// back, which shows what the next start would find. The number must be stored before the scene
// loads, because the stage takes its level from the save.
constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

struct Scene {
  engine::World& world;
  fs::Flow flow;
  game::LevelUpManager* upgrades;
  engine::Store& Store() { return engine::StoreOf(world); }
};

// One row of the table. `logged` is false where the stored number is itself valid and only the
// arithmetic on it could leave the range, so no line about it may appear.
struct SavedNumber {
  const char* name;
  const char* key;
  std::int64_t stored;
  // What the game does with it; answers the number it ends up with.
  std::function<std::int64_t(Scene&)> play;
  std::int64_t expected;
  bool logged = true;  // out of range: a line names the key and the value
};

std::int64_t StageLevel(Scene& s) {
  return s.flow.stage->level;
}
std::int64_t Gold(Scene& s) {
  return s.flow.shop->GetGold();
}
std::int64_t StoredLevelAfterAClear(Scene& s) {
  s.flow.stage->LevelUp();
  return s.Store().GetInt("Level");
}
std::int64_t StoredGoldAfterOneCoin(Scene& s) {
  s.flow.shop->GainGold(1);
  return s.Store().GetInt("Gold");
}
// Overflows in two places: the pending gold is already the largest int when 5 more arrive, and
// banking adds that sum to a stored INT_MAX - 3. Both additions must saturate for the store to end
// at INT_MAX.
std::int64_t StoredGoldAfterTheResultIsBanked(Scene& s) {
  s.flow.shop->GainCurrentGold(std::numeric_limits<int>::max());
  s.flow.shop->GainCurrentGold(5);
  s.flow.shop->ApplyCurrentGold();
  return s.Store().GetInt("Gold");
}
std::int64_t StoredGoldAfterSettingLessThanNone(Scene& s) {
  s.flow.shop->SetGold(-3);
  return s.Store().GetInt("Gold");
}
std::int64_t UpgradeLevel(Scene& s) {
  return s.upgrades->GetLevelUpLV(0);
}
// Reads the store rather than the clamped level: the row expects the saved INT_MAX to be left as
// it was, not raised by one.
std::int64_t UpgradeLevelAfterAVideo(Scene& s) {
  s.upgrades->LevelUpWithAD(0);
  return s.Store().GetInt(game::LevelUpManager::LevelKey(0));
}
std::int64_t RatingStepsAfterAGameEnd(Scene& s) {
  s.flow.stage->GameEnd();
  return s.Store().GetInt(StageManager::kRateShowCount);
}
std::int64_t RatingCountdownAfterAGameEnd(Scene& s) {
  s.flow.stage->GameEnd();
  return s.Store().GetInt(StageManager::kRateDone);
}
std::int64_t Owned(Scene& s) {
  return s.flow.shop->IsCarUnlocked(3);
}

// 1 << 31 is one past the largest int and would turn negative if narrowed to 32 bits, so a level
// would land on the first instead of the last. 1 << 32 would narrow to 0, and the car would look
// unowned. These rows fail if the range is checked only after narrowing.
const SavedNumber kCases[] = {
    {"NegativeLevelStartsAtLevelOne", "Level", -7, StageLevel, 1},
    {"LevelZeroStartsAtLevelOne", "Level", 0, StageLevel, 1},
    {"LevelPast32BitsStartsAtTheLastLevel", "Level", std::int64_t(1) << 31, StageLevel,
     StageManager::kMaxLevel},
    {"LargestLevelStartsAtTheLastLevel", "Level", kI64Max, StageLevel, StageManager::kMaxLevel},
    {"ClearingTheLargestIntLevelStaysAtTheLastLevel", "Level", kIntMax, StoredLevelAfterAClear,
     StageManager::kMaxLevel},
    {"ClearingTheLastLevelStaysThere", "Level", StageManager::kMaxLevel, StoredLevelAfterAClear,
     StageManager::kMaxLevel, false},
    {"GoldPast32BitsIsTheMostGold", "Gold", std::int64_t(1) << 31, Gold, kIntMax},
    {"LargestGoldIsTheMostGold", "Gold", kI64Max, Gold, kIntMax},
    {"NegativeGoldIsNone", "Gold", -5, Gold, 0},
    {"ACoinOnTheMostGoldKeepsTheMostGold", "Gold", kIntMax, StoredGoldAfterOneCoin, kIntMax,
     false},
    {"BankingTooMuchResultGoldKeepsTheMostGold", "Gold", kIntMax - 3,
     StoredGoldAfterTheResultIsBanked, kIntMax, false},
    {"SettingLessThanNoGoldStoresNone", "Gold", 5, StoredGoldAfterSettingLessThanNone, 0, false},
    {"NegativeUpgradeLevelIsTheFirst", "LevelUp0", -7, UpgradeLevel, 1},
    {"UpgradeLevelPastTheMaximumIsMax", "LevelUp0", kI64Max, UpgradeLevel, 11},
    {"AVideoUpgradeOnTheLargestLevelDoesNotWrap", "LevelUp0", kIntMax, UpgradeLevelAfterAVideo,
     kIntMax},
    {"RatingCountdownAtTheSmallestNumber", "RateDone", kI64Min, RatingCountdownAfterAGameEnd,
     10},
    {"RatingStepsAtTheLargestNumber", "RateShowCount", kI64Max, RatingStepsAfterAGameEnd,
     100000001},
    {"OwnershipPast32BitsIsOwned", "Car3", std::int64_t(1) << 32, Owned, 1},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const SavedNumber& c, std::ostream* out) {
  *out << c.name;
}

class SavedNumbers : public testing::TestWithParam<SavedNumber> {
 protected:
  // These are static, so they outlast a world and would carry over from an earlier test.
  void SetUp() override {
    StageManager::score = 0;
    StageManager::distanceScore = 0;
    StageManager::isResetScore = false;
  }
  engine::World world;
};

TEST_P(SavedNumbers, AreKeptInRangeWhereTheyAreRead) {
  const SavedNumber& c = GetParam();
  engine::Store& store = engine::StoreOf(world);
  store.SetInt(c.key, c.stored);
  // The step count moves only at a game end where the countdown is due, so this row starts it at
  // 1.
  if (std::string(c.key) == "RateShowCount") store.SetInt(StageManager::kRateDone, 1);
  // Opened before the load, since numbers read while the scene starts are logged then.
  engine::LogCapture log;
  fs::FlowSpec spec;
  spec.stage.testStage = false;  // the level comes from the save
  fs::Flow flow = fs::LoadFlow(world, spec);
  ASSERT_NE(flow.stage, nullptr);
  auto* upgrades = world.CreateObject("Upgrades")->AddComponent<game::LevelUpManager>();
  upgrades->levelUpBasePrices = {100, 100, 100};
  upgrades->levelUpAddPrices = {50, 50, 50};
  // Ten steps above level 1 make 11 the highest level, the number the table expects for an
  // oversized save.
  upgrades->levelUpMax = {10, 10, 10};
  vs::RunFrames(world, 2);
  Scene scene{world, flow, upgrades};
  EXPECT_EQ(c.play(scene), c.expected);
  const std::string says = "'" + std::string(c.key) + "' holds " + std::to_string(c.stored);
  // Checks both ways: a missing line fails a row out of range, and a needless one fails a valid
  // row.
  EXPECT_EQ(log.Contains(says), c.logged) << says;
  vs::RunFrames(world, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, SavedNumbers, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
