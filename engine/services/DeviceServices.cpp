/*
 * Keeps the device state in one world system that the free functions change or read. The spinner
 * needs no call of its own, as a UI layer looks at the flags when it is drawn.
 */
#include "engine/services/DeviceServices.h"

#include "engine/core/Log.h"
#include "engine/services/BusySpinner.h"
#include "engine/ui/UiOverlay.h"

namespace engine {

DeviceServices::DeviceServices(World& world) {
  // The callback holds `this` and `world` by reference, so both must outlive the overlay's use of
  // it.
  world.GetSystem<UiOverlay>().AddTopLayer([this, &world](UiOverlay& overlay) {
    if (busy)
      AppendBusySpinner(overlay.Quads(), ScreenSizeOf(world), busyStyle,
                        world.GetTime().realtimeSinceStartup);
  });
}

void Vibrate(World& world) {
  ++world.GetSystem<DeviceServices>().vibrateCount;
  Log("vibrate");
}

int VibrateCount(World& world) {
  // A world without this system reports zero instead of failing.
  const DeviceServices* device = world.FindSystem<DeviceServices>();
  return device ? device->vibrateCount : 0;
}

void SetBusyIndicatorStyle(World& world, BusyIndicatorStyle style) {
  world.GetSystem<DeviceServices>().busyStyle = style;
  LogLine("busy indicator: ", style == BusyIndicatorStyle::Large ? "large" : "small", " style");
}

void SetBusyIndicator(World& world, bool on) {
  world.GetSystem<DeviceServices>().busy = on;
  LogLine("busy indicator: ", on ? "on" : "off");
}

bool BusyIndicatorOn(World& world) {
  const DeviceServices* device = world.FindSystem<DeviceServices>();
  return device && device->busy;
}

}  // namespace engine
