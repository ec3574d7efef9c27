#pragma once

#include <array>
#include <cstdint>

#include "device/CHidTransport.h"
#include "device/keys/KeyTransfers.h"

// Device information, the key table and, when ledTable is given, the key LED
// table, in one session; EndSession follows every begun session. False
// (traced under kind) when the session does not begin, the key count does not
// fit a table or a read fails; image is valid only after a true return.
bool ReadKeyTablesInSession(CHidTransport& transport, const char* kind,
                            std::array<uint8_t, 34>& deviceInfo, KeyTableImage& image,
                            uint8_t* ledTable);
