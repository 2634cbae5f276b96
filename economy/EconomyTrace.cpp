// The "upgrades", "casino" and "offline" keys of headless traces, each left out of a scene
// without its component.
#include "economy/CoinCasino.h"
#include "economy/LevelUpManager.h"
#include "economy/OfflineGold.h"
#include "economy/TimeStamp.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Discarded is the JSON library's marker for no value at all, unlike null, which is a value and
// would be written out.
Json Absent() {
  return Json(Json::value_t::discarded);
}

// Purchasable steps of upgrade `index`; the level past them is the maximum.
int StepsOf(const LevelUpManager& m, int index) {
  return size_t(index) < m.levelUpMax.size() ? m.levelUpMax[size_t(index)] : 0;
}

Json DescribeUpgrades(engine::World& world) {
  auto* m = world.FindFirst<LevelUpManager>(true);
  if (!m) return Absent();
  Json list = Json::array();
  for (int i = 0; i < LevelUpManager::LEVELUP_COUNT; ++i)
    list.push_back({{"level", m->GetLevelUpLV(i)},
                    {"price", m->GetLevelUpPrice(i)},
                    {"ratio", m->GetLevelUpLVRatio(i)},
                    {"max", m->IsLeveUpMax(i)},
                    {"levelUpMax", StepsOf(*m, i)},
                    {"maxLevel", StepsOf(*m, i) + 1},
                    {"goldPurchases", m->GoldPurchases(i)},
                    {"videoOffer", m->IsVideoOffer(i)},
                    {"videoDone", m->IsVideoDone(i)}});
  return list;
}

Json DescribeCasino(engine::World& world) {
  auto* c = world.FindFirst<CoinCasino>(true);
  if (!c) return Absent();
  // Angle and multiplier come from the last Update. Before the first one they read -80 and 1, a
  // multiplier that no zone of the dial has.
  return {{"arrowAngle", c->ArrowAngle()}, {"pow", c->Multiplier()},
          {"winCoin", c->winCoin},         {"stopped", c->IsButtonPressed()},
          {"paid", c->BonusPaid()},        {"payoutRunning", c->PayoutRunning()}};
}

Json DescribeOffline(engine::World& world) {
  auto* o = world.FindFirst<OfflineGold>(true);
  if (!o) return Absent();
  // A missing offline UI reads as not shown.
  const bool shown = o->offlineUI && o->offlineUI->ActiveInHierarchy();
  // The stamps of the last check, and the clock now in the same unit.
  Json now = nullptr;
  // Read at the moment of the trace, so it can run ahead of currentTimeStampUnit. Without a time
  // stamp component it stays null while the other fields are still written.
  if (o->timeStamp) now = o->timeStamp->GetCurrentTimeStampUnit();
  return {{"recordedTimeStampUnit", o->recordedTimeStampUnit},
          {"currentTimeStampUnit", o->currentTimeStampUnit},
          {"nowUnit", now},
          {"offerShown", shown},
          {"offerOpen", o->OfferOpen()},
          {"earnGold", o->earnGold}};
}

// These namespace-scope objects tie each key to its function when they are constructed, so no call
// in this code is needed to set them up.
const engine::TraceKey upgradesKey("upgrades", DescribeUpgrades);
const engine::TraceKey casinoKey("casino", DescribeCasino);
const engine::TraceKey offlineKey("offline", DescribeOffline);

}  // namespace

}  // namespace game
