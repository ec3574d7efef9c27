#pragma once

#include "platform/bus/BusNameOwner.h"

// The exit status of a start whose bus name another program holds.
inline constexpr int kExitBusNameHeld = 4;

// Tells the user that another program (not TQ580) holds the program's bus
// name, naming its process where the bus told it: on standard error, and in
// a message box when the skin can be loaded. Returns when the box is closed.
// Before the main window exists; UI thread.
void TellBusNameHeld(const platform::BusNameOwner& holder);
