#pragma once

#include <string>

// One updatable item (the application, or one device kind's firmware) as the
// main window hands it to the settings window: filled from DeviceModelTable
// and the connected devices.
struct DeviceVersionInfo {
  int kind = 0;          // 0 the application; otherwise a device kind's firmware
  int appKeyNumber = 0;  // last part of the app key; -1 through a receiver
  int version = 0;       // installed version; 0 means none
  std::string vendor;
  std::string model;  // "ALL" marks the application's row
  std::string type;
  std::string displayName;
  std::string versionText;
  bool operator==(const DeviceVersionInfo&) const = default;
};
