#include "platform/instance/SingleInstance.h"

#include "platform/bus/MessageBus.h"
#include "platform/instance/InstanceLock.h"

namespace platform {

bool ClaimSingleInstance() {
  switch (ClaimBusName()) {
    case BusNameClaim::kOwned:
      return true;
    case BusNameClaim::kOwnedByOther:
      return false;
    case BusNameClaim::kNoBus:
      break;
  }
  return ClaimInstanceLock(DefaultInstanceLockFile());
}

}  // namespace platform
