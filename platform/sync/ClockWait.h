#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Inside the platform layer only: the one timed wait that events, sleeps and
// joins share. Polls the descriptors until `ready` gives an index (>= 0) or the
// time on the current clock runs out; under a stepped clock the clock itself
// wakes the wait when it passes the deadline.

namespace platform::detail {

int WaitOnDescriptors(const int* fds, size_t count, uint32_t timeoutMs,
                      const std::function<int()>& ready);

// The same with an absolute deadline on the current clock (kNeverMs: none),
// so a caller pacing itself by deadlines loses no time between reading the
// clock and starting the wait.
int WaitOnDescriptorsUntil(const int* fds, size_t count, uint64_t deadlineMs,
                           const std::function<int()>& ready);

}  // namespace platform::detail
