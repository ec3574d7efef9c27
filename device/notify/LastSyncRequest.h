#pragma once

#include <atomic>
#include <cstdint>

// 0x402 once a keyboard asked to be read again with its profile; the
// keyboard's resync reads and clears it. One word for the whole process.
extern std::atomic<uint16_t> lastSyncRequest;
