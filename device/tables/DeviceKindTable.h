#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "device/tables/DeviceTypes.h"
#include "device/tables/SupportedModelTable.h"

// One device kind: its device-bar tab button, battery strip, user folder name
// and the key of the supported-interface row its page is built from.
struct DeviceKindConfig {
  const char* optionXml;
  const char* tabHeaderName;
  const char* powerSwitchName;
  const char* kindName;
  int32_t lightListIndex;
  int32_t vendorId;
  int32_t productId;
  int32_t deviceType;
  int32_t interfaceRole;
};

// A kind's row: its page is built from the key of its first cable model.
constexpr DeviceKindConfig KindRow(DeviceKind kind, const char* kindName, int32_t lightListIndex) {
  const SupportedModel& model = KindModel(kind);
  return {"XML\\CustomControlXML\\DeviceOption.xml",
          "tab_header_device",
          "device_power_switch",
          kindName,
          lightListIndex,
          model.vendorId,
          model.productId,
          DeviceTypeOf(kind, ModelLink::Cable),
          IFROLE_MAIN};
}

// Indexed by DeviceKind.
inline constexpr std::array<DeviceKindConfig, kDeviceKindCount> DeviceKindTable = {{
    KindRow(DEVKIND_MOUSE, "mouse", 1),
    KindRow(DEVKIND_KEYBOARD, "keyboard", 0),
    KindRow(DEVKIND_MOUSEPAD, "MousePad", 2),
    KindRow(DEVKIND_HEADSET, "HD", 3),
}};
