#pragma once

// Window messages between programs over the D-Bus session bus. The running
// program owns kBusServiceName and exports kBusObjectPath with kBusInterface:
//   PostMessage(s name, t wParam, x lParam)   posted to the main window
//   SendMessage(s name, t wParam, x lParam) -> x   sent to the main window
//   CopyData(t kind, ay data)                 WM_COPYDATA to the main window
//   signal Broadcast(s name, t wParam, x lParam)
// Messages travel by their registered name; only names that BusAdmissionOf
// accepts cross. Everything here runs on the UI thread unless said otherwise.

namespace platform {

// Connects to the session bus once and carries this process's broadcasts of
// registered messages to other programs (the broadcast hook). Needs the Qt
// application object. False without a session bus, traced once; messages to
// other programs then go nowhere and the program runs alone.
bool ConnectMessageBus();

enum class BusNameClaim {
  kOwned,         // this process now owns the program's name and serves the interface
  kOwnedByOther,  // another process owns it: a program instance runs already
  kNoBus,         // no session bus, or the bus refused the request
};

// Requests the program's bus name without queueing behind an owner. Once
// owned, the message object is exported and other programs' Broadcast signals
// are posted to this process's top-level windows.
BusNameClaim ClaimBusName();

}  // namespace platform
