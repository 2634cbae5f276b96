#pragma once
// What the game asks of the device itself. On the desktop: vibration is a log line and a
// count; the busy indicator is a spinner drawn over the UI while it is on.
#include "engine/core/World.h"

namespace engine {

enum class BusyIndicatorStyle { Small, Large };

void Vibrate(World& world);
// Vibrations asked for since the world began.
int VibrateCount(World& world);

void SetBusyIndicatorStyle(World& world, BusyIndicatorStyle style);
void SetBusyIndicator(World& world, bool on);
bool BusyIndicatorOn(World& world);

class DeviceServices : public WorldSystem {
 public:
  // Puts the spinner on the UI's top layers.
  explicit DeviceServices(World& world);
  int vibrateCount = 0;
  bool busy = false;
  BusyIndicatorStyle busyStyle = BusyIndicatorStyle::Small;
};

}  // namespace engine
