#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/sync/Event.h"

namespace platform {

// Waits for the first of the events, at most timeoutMs on the current clock.
// On the UI thread it serves messages sent to its windows meanwhile, so a
// worker sending to the UI thread while the UI thread waits for that worker
// cannot deadlock. Returns the event's index or kWaitTimeout.
int WaitAnyServingSends(std::initializer_list<Event*> events, uint32_t timeoutMs);

}  // namespace platform
