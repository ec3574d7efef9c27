#pragma once

#include "platform/message/WinTypes.h"

// Broadcasts to applications: posted to every top-level window of this
// process, then handed to the broadcast hook, which carries registered
// messages to other programs (the session-bus bridge installs it). Private ids
// below 0xC000 never leave the process.
//
// Only BSF_POSTMESSAGE to BSM_APPLICATIONS is supported; other flags or
// recipients return -1 and send nothing. Returns 1 on success.
long BroadcastSystemMessageW(DWORD flags, DWORD* recipients, UINT msg, WPARAM wParam,
                             LPARAM lParam);
long BroadcastSystemMessageW(DWORD flags, DWORD recipients, UINT msg, WPARAM wParam, LPARAM lParam);

namespace platform {

class BroadcastHook {
 public:
  virtual ~BroadcastHook() = default;
  // Called on the broadcasting thread after the local posts, for registered
  // ids only. May block for one round trip to the bus.
  virtual void OnBroadcast(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

// Installs the hook (nullptr: none) and returns the previous one. The hook
// must outlive its installation.
BroadcastHook* SetBroadcastHook(BroadcastHook* hook);

}  // namespace platform
