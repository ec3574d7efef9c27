#include "platform/message/ServingWait.h"

#include <vector>

#include "platform/clock/Clock.h"
#include "platform/message/Dispatcher.h"

namespace platform {

int WaitAnyServingSends(std::initializer_list<Event*> events, uint32_t timeoutMs) {
  if (!detail::IsUiThread()) return Event::WaitAny(events, timeoutMs);
  detail::Dispatcher& dispatcher = detail::Dispatcher::Instance();
  std::vector<Event*> all(events);
  all.push_back(&dispatcher.SendSignal());
  const uint64_t deadline = timeoutMs == kInfinite ? kNeverMs : CurrentClock().NowMs() + timeoutMs;
  for (;;) {
    dispatcher.ServeSends();
    const int woken = Event::WaitAnyUntil(all.data(), all.size(), deadline);
    if (woken == kWaitTimeout) {
      // A last look: an event set while the last sends ran.
      for (size_t i = 0; i < events.size(); ++i)
        if (all[i]->IsSet()) return Event::WaitAny(all.data(), events.size(), 0);
      return kWaitTimeout;
    }
    if (static_cast<size_t>(woken) < events.size()) return woken;
  }
}

}  // namespace platform
