#pragma once

#include <functional>

#include "update/UpdateInfo.h"

namespace platform {
class Event;
}

enum class HandOverResult {
  kRevealed,          // shown in the file manager, not run
  kNotShown,          // not run, and the file manager could not show it either
  kUpdaterEnded,      // the verified updater ran and ended
  kUpdaterRunning,    // the stop event came first: the updater runs on, never killed
  kUpdaterNotStarted  // a verified updater that could not be started
};

// Hands a downloaded package over. The application's package (deviceId 1)
// is only shown in the file manager: this program comes as its own build or
// package. A firmware package runs only when it is an executable for this
// machine whose SHA-256 the server gave and matched; it is started from the
// descriptor that was checked, with no shell and no arguments, in its own
// folder, and waited for (onStarting runs once it is verified, right before
// its start). Anything else is shown, never run. The stop event ends the
// wait for the updater and for the file manager.
HandOverResult HandOverDownload(const UpdateInfo& record, platform::Event& stop,
                                const std::function<void()>& onStarting = {});
