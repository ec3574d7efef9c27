#include "platform/instance/SingleInstance.h"

#include "platform/bus/MessageBus.h"
#include "platform/instance/InstanceLock.h"

namespace platform {
namespace {

// How long the name's owner may take to say who it is: a running instance
// answers from its event loop, which may be busy for a moment.
constexpr std::chrono::milliseconds kOwnerAnswerTimeout{5000};

}  // namespace

InstanceClaim ClaimSingleInstance() {
  using Outcome = InstanceClaim::Outcome;
  switch (ClaimBusName()) {
    case BusNameClaim::kOwned:
      return {Outcome::kFirst, {}};
    case BusNameClaim::kOwnedByOther: {
      BusNameOwner holder = DescribeBusNameOwner(kOwnerAnswerTimeout);
      return {holder.isProgram ? Outcome::kRunning : Outcome::kNameHeld, std::move(holder)};
    }
    case BusNameClaim::kNoBus:
      break;
  }
  return {ClaimInstanceLock(DefaultInstanceLockFile()) ? Outcome::kFirst : Outcome::kRunning, {}};
}

}  // namespace platform
