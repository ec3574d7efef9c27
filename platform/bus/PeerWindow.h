#pragma once

#include <string_view>

#include "platform/message/WinTypes.h"

// Windows of other programs, reached over the session bus: a program whose
// window is titled T owns the bus name kBusPeerWindowPrefix + T and serves
// kBusInterface's CopyData at kBusObjectPath. UI thread.

namespace platform {

// Whether such a window is on the bus. Blocks for one round trip to the bus
// daemon, never for the other program.
bool FindPeerWindow(std::string_view title);

// WM_COPYDATA to that window as an asynchronous call: returns at once, and a
// peer that fails or does not answer within the time-out is traced. False
// when there is no bus, the title cannot be a bus name or the data is longer
// than kBusCopyDataLimit.
bool SendCopyDataToPeer(std::string_view title, const COPYDATASTRUCT& data);

// How long a peer may take to answer; tests shorten it.
inline constexpr int kPeerCallTimeoutMs = 2000;
void SetPeerCallTimeoutMs(int milliseconds);

}  // namespace platform
