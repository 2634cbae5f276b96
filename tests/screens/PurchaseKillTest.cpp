// A purchase or payout that writes several keys survives a kill between its writes: the game is
// killed (SIGKILL, nothing flushed) just before the second key of the purchase would be saved,
// and the save read back afterwards holds either all of the purchase or none of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "economy/LevelUpManager.h"
#include "economy/Shop.h"
#include "engine/store/StoreSystem.h"
#include "screens/OtherScenes.h"
#include "screens/PrizeUI.h"
#include "screens/UIManager.h"
#include "screens/WinACarScene.h"
#include "tests/screens/GiftGarageScenario.h"
#include "tests/support/TempDir.h"

namespace sr = showroom;
namespace fs = std::filesystem;

namespace {

struct Purchase {
  const char* name;
  nlohmann::json store;  // keys written before the scene loads
  bool stage;
  // The key whose save the kill comes before: the purchase's second write.
  std::function<bool(std::string_view key)> killBefore;
  std::function<void(engine::World&, sr::Scene&)> buy;
  // On the save read back: "none", "all", or what is inconsistent.
  std::function<std::string(const engine::Store&)> verdict;
};

int Owned(const engine::Store& store, const char* prefix, int count) {
  int owned = 0;
  for (int i = 0; i < count; ++i) owned += store.GetInt(prefix + std::to_string(i)) == 1;
  return owned;
}

const Purchase kPurchases[] = {
    {"an upgrade: the gold and the level",
     {{"Gold", 5000}},
     false,
     [](std::string_view key) { return key == "LevelUp0"; },
     [](engine::World& world, sr::Scene& s) {
       auto* manager = world.CreateObject("Upgrades")->AddComponent<game::LevelUpManager>();
       manager->levelUpBasePrices = {100, 100, 100};
       manager->levelUpAddPrices = {50, 50, 50};
       manager->levelUpMax = {10, 10, 10};
       manager->shop = s.shop;
       manager->LevelUp(0);
     },
     [](const engine::Store& store) -> std::string {
       const auto gold = store.GetInt("Gold"), level = store.GetInt("LevelUp0", 1);
       if (gold == 5000 && level == 1) return "none";
       if (gold == 4900 && level == 2) return "all";
       return "Gold " + std::to_string(gold) + ", upgrade level " + std::to_string(level);
     }},
    {"the gift box: the gold and the prize",
     {{"Gold", 200}},
     false,
     [](std::string_view key) { return key.starts_with("Character") || key.starts_with("Car"); },
     [](engine::World&, sr::Scene& s) {
       s.switcher->ChangeToWinACarScene();
       s.gift->WinNewCarPurchase();
     },
     [](const engine::Store& store) -> std::string {
       const auto gold = store.GetInt("Gold");
       const int owned = Owned(store, "Character", sr::kCharacterCount) +
                         Owned(store, "Car", sr::kCarCount);
       if (gold == 200 && owned == 2) return "none";  // car 0 and character 17
       if (gold == 0 && owned == 3) return "all";
       return "Gold " + std::to_string(gold) + ", " + std::to_string(owned) + " owned";
     }},
    {"the stage-clear prize: the car, the choice and the next prize",
     {{"PrizeIndex", 4}},
     true,
     [](std::string_view key) { return key == "selectedCar"; },
     [](engine::World&, sr::Scene& s) {
       s.prize->Init();
       s.prize->SuccessUnlock();
     },
     [](const engine::Store& store) -> std::string {
       const bool owned = store.GetInt("Car4") == 1;
       const bool chosen = store.GetInt("selectedCar") == 4;
       if (!owned && !chosen) return "none";
       if (owned && chosen) return "all";
       return owned ? "car 4 owned but not chosen" : "car 4 chosen but not owned";
     }},
};

void PrintTo(const Purchase& p, std::ostream* out) {
  *out << p.name;
}

// Runs the purchase in a child process on a save at `path`; with `kill`, the child dies by
// SIGKILL just before the purchase's second key is saved. Answers how the child ended.
int RunChild(const Purchase& p, const fs::path& path, bool kill) {
  pid_t child = fork();
  if (child == 0) {
    engine::World world;
    engine::StoreOf(world) = engine::Store::Open(path);
    sr::Options options;
    options.stage = p.stage;
    options.level = 5;
    options.store = p.store;
    sr::Scene s = sr::Load(world, options);
    if (kill)
      engine::Store::SetChangeHook([&p](std::string_view key) {
        if (p.killBefore(key)) raise(SIGKILL);
      });
    p.buy(world, s);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

class PurchaseKill : public testing::TestWithParam<Purchase> {};

TEST_P(PurchaseKill, AKillBetweenTheWritesLeavesAllOfItOrNone) {
  const fs::path folder = testsupport::TempDir() / "purchase-kill";
  fs::remove_all(folder);
  fs::create_directories(folder);
  struct Run {
    bool kill;
    const char* expected;
  };
  for (Run run : {Run{true, "none"}, Run{false, "all"}}) {
    SCOPED_TRACE(run.kill ? "killed before the second write" : "not killed");
    const fs::path path = folder / (run.kill ? "killed.db" : "whole.db");
    const int status = RunChild(GetParam(), path, run.kill);
    if (run.kill) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << "the purchase never reached its second write";
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    engine::Store store = engine::Store::Open(path);
    ASSERT_TRUE(store.HasPersistence());
    EXPECT_EQ(GetParam().verdict(store), run.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Purchases, PurchaseKill, testing::ValuesIn(kPurchases),
                         [](const testing::TestParamInfo<Purchase>& info) {
                           return std::to_string(info.index);
                         });

}  // namespace
