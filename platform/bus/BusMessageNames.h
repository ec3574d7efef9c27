#pragma once

#include <string_view>

namespace platform {

// Where other programs reach the running program on the session bus.
inline constexpr char kBusServiceName[] = "org.tq580.TQ580";
inline constexpr char kBusObjectPath[] = "/org/tq580/TQ580";
inline constexpr char kBusInterface[] = "org.tq580.TQ580.Messages";
// A window of another program titled T is the owner of this prefix + T.
inline constexpr char kBusPeerWindowPrefix[] = "org.tq580.TQ580.Window.";

// The most bytes one CopyData call may carry.
inline constexpr size_t kBusCopyDataLimit = 64 * 1024;
// The most posted messages of other programs waiting for the UI thread.
inline constexpr size_t kBusQueuedPostLimit = 256;

enum class BusAdmission {
  kAccepted,  // its two parameters are plain numbers: may cross between programs
  kRefused,   // its lParam is an address in the sender: never crosses
  kUnknown,   // not a message other programs may name
};

// Which registered messages may travel over the bus, by name (compared without
// regard to ASCII case, as registration does). Private ids have no name and
// never travel.
BusAdmission BusAdmissionOf(std::string_view name);

}  // namespace platform
