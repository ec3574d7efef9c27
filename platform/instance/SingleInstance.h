#pragma once

#include "platform/bus/BusNameOwner.h"

namespace platform {

struct InstanceClaim {
  enum class Outcome {
    kFirst,        // this process is the first instance and keeps the claim for its life
    kRunning,      // an instance runs already (it learns of this start from the caller's broadcast)
    kNameHeld,     // another program holds the program's bus name: this start cannot serve it
  };
  Outcome outcome = Outcome::kFirst;
  BusNameOwner holder;  // who holds the bus name, for kRunning and kNameHeld over the bus
};

// The single-instance rule for this user. With a session bus the claim is the
// program's bus name, and an owner that does not answer as the program is
// told apart from a running instance; without a bus it is the lock file.
// UI thread, after the Qt application object exists.
InstanceClaim ClaimSingleInstance();

}  // namespace platform
