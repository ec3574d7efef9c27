#pragma once

#include <array>
#include <cstdint>

#include "device/tables/DeviceTypes.h"

// What a notification reader does with one code.
enum class NotifyAction : uint8_t {
  None,
  Resync,             // arm the tab button's resync timer
  ResyncWithProfile,  // note the profile request (lastSyncRequest), then resync
  MouseLight,         // the mouse's reactive light trigger
  KeyPress,           // key (code & 0xFF) pressed
  KeyRelease,         // key (code & 0xFF) released
  Profile,            // the device switched its hardware profile
};

// The six readers, one per notification link of a device kind.
enum NotifyReaderColumn : uint8_t {
  READER_KEYBOARD_CABLE,
  READER_KEYBOARD_RECEIVER,
  READER_MOUSE_CABLE,
  READER_MOUSE_RECEIVER,
  READER_MOUSEPAD,
  READER_HEADSET,
  READER_COUNT,
};

// Codes first..last and what each reader does with them. Every other code,
// 0 among them, is ignored.
struct NotifyActionRow {
  uint16_t first;
  uint16_t last;
  std::array<NotifyAction, READER_COUNT> byReader;
};

namespace notify_rows {
using enum NotifyAction;
inline constexpr std::array<NotifyActionRow, 6> kActions = {{
    // Columns in NotifyReaderColumn order.
    {0x401, 0x401, {Resync, Resync, Resync, Resync, Resync, Resync}},
    {0x402, 0x402, {ResyncWithProfile, ResyncWithProfile, Resync, Resync, None, None}},
    {0x403, 0x403, {None, None, MouseLight, None, None, None}},
    {0x500, 0x5FF, {KeyPress, None, None, None, None, None}},
    {0x600, 0x6FF, {KeyRelease, None, None, None, None, None}},
    {0x1000, 0x11FF, {Profile, Profile, Profile, Profile, None, None}},
}};
}  // namespace notify_rows

inline NotifyAction NotifyActionFor(uint16_t code, NotifyReaderColumn reader) {
  for (const NotifyActionRow& row : notify_rows::kActions) {
    if (code >= row.first && code <= row.last) return row.byReader[reader];
  }
  return NotifyAction::None;
}

// One device kind's notification links and reader settings.
struct NotifyKindRow {
  uint16_t deviceType;    // the device object's kind
  uint16_t cableType;     // link types the shell passes
  uint16_t receiverType;  // 0: the kind has one link only
  NotifyReaderColumn cableReader;
  NotifyReaderColumn receiverReader;
  uint32_t resyncDelayMs;  // the resync timer's delay
  uint32_t stopBoundMs;    // how long stopping a reader may take
  const char* exitLine;    // traced when a reader ends
};

inline constexpr std::array<NotifyKindRow, 4> kNotifyKinds = {{
    {DEVTYPE_KEYBOARD, DEVTYPE_KEYBOARD, DEVTYPE_KEYBOARD_RECEIVER, READER_KEYBOARD_CABLE,
     READER_KEYBOARD_RECEIVER, 50, 500, "MS 设备同步线程设定退出"},
    {DEVTYPE_MOUSE, DEVTYPE_MOUSE, DEVTYPE_MOUSE_RECEIVER, READER_MOUSE_CABLE,
     READER_MOUSE_RECEIVER, 50, 500, "MS 设备同步线程设定退出"},
    {DEVTYPE_MOUSEPAD, DEVTYPE_MOUSEPAD, 0, READER_MOUSEPAD, READER_MOUSEPAD, 500, 1000,
     "MS设备同步线程设定退出"},
    {DEVTYPE_HEADSET, DEVTYPE_HEADSET, 0, READER_HEADSET, READER_HEADSET, 500, 1000,
     "MS设备同步线程设定退出"},
}};

// The row of a device kind (1, 2, 3 or 7), or null.
inline const NotifyKindRow* FindNotifyKind(int deviceType) {
  for (const NotifyKindRow& row : kNotifyKinds) {
    if (row.deviceType == deviceType) return &row;
  }
  return nullptr;
}
