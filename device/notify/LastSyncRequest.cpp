#include "device/notify/LastSyncRequest.h"

std::atomic<uint16_t> lastSyncRequest{0};
