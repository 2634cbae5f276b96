#include "engine/ui/DeviceServices.h"

#include "engine/core/Log.h"
#include "engine/ui/UiOverlay.h"

namespace engine {

void Vibrate(World& world) {
  ++world.GetSystem<DeviceServices>().vibrateCount;
  Log("vibrate");
}

int VibrateCount(World& world) {
  const DeviceServices* device = world.FindSystem<DeviceServices>();
  return device ? device->vibrateCount : 0;
}

void SetBusyIndicatorStyle(World& world, BusyIndicatorStyle style) {
  world.GetSystem<DeviceServices>().busyStyle = style;
}

void SetBusyIndicator(World& world, bool on) {
  world.GetSystem<DeviceServices>().busy = on;
  // The spinner is drawn by the overlay, which a world without a canvas may not have yet.
  world.GetSystem<UiOverlay>();
}

bool BusyIndicatorOn(World& world) {
  const DeviceServices* device = world.FindSystem<DeviceServices>();
  return device && device->busy;
}

}  // namespace engine
