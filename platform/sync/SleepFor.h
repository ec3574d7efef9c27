#pragma once

#include <cstdint>

namespace platform {

class Event;

// Sleeps for the time on the current clock, ending early when the stop event
// (if any) is set. Returns false when it was stopped. The stop event is only
// looked at, never reset.
bool SleepFor(uint32_t ms, const Event* stopEvent);

}  // namespace platform
