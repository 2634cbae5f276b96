#pragma once
// The car's share of the run's events (see engine/core/TraceEvents.h): what it hit, what it
// took, the traffic it passed closely and what the flung rider earned. Each is posted at the
// moment the rule acts, with what a reader of the trace needs to check the rule.
#include <string>

namespace engine {
class Object;
}

namespace game {

class vehicleController;
class ItemObject;

// What a contact stands for: "traffic", "pedestrian", "obstacle", "endLine", "ground", or
// "other".
std::string ContactKind(const engine::Object* other);

// A counted hit: the object, its kind and `life` before and after.
void PostHit(vehicleController& car, const engine::Object* other, float lifeBefore,
             float lifeAfter);
// An item touched for the first time: its kind, what it gives (coins, the speed factor, the
// points of a passenger) and whether it was taken (a passenger outside a run is not).
void PostPickup(vehicleController& car, const ItemObject& item, float speedFactor);
// A traffic car passed closely that paid its coin.
void PostNearPass(vehicleController& car, const engine::Object& traffic);
// The falling top rider bounced off `other` ("bounce"), or hit something hard ("riderHit").
void PostRiderPay(vehicleController& car, const char* type, const engine::Object* other, int coins,
                  int points);

}  // namespace game
