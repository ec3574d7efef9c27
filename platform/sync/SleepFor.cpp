#include "platform/sync/SleepFor.h"

#include "platform/sync/ClockWait.h"
#include "platform/sync/Event.h"

namespace platform {

bool SleepFor(uint32_t ms, const Event* stopEvent) {
  if (stopEvent == nullptr) {
    return detail::WaitOnDescriptors(nullptr, 0, ms, [] { return kWaitTimeout; }) == kWaitTimeout;
  }
  const int fd = stopEvent->fd();
  return detail::WaitOnDescriptors(
             &fd, 1, ms, [&] { return stopEvent->IsSet() ? 0 : kWaitTimeout; }) == kWaitTimeout;
}

}  // namespace platform
