#pragma once

#include <cstdint>
#include <string_view>

#include "platform/audiochip/SidetoneMixer.h"

namespace platform::audiochip {

// The chip's monitoring properties, which act on the sidetone element:
// "GetAAMaxVol" (the raw maximum; read only), "AAMuteControl" (1 muted),
// "AAVolumeScalarControl" (fraction 0-1 of the raw range) and
// "AAVolumeControl" (dB).
bool IsSidetoneProperty(std::string_view name);

// Reads one of them into the zeroed value buffer as text, or writes the 32-bit
// value at its start (a float for the levels, else an int32). A read fails
// exactly when the write would, NaN levels aside.
Result<void> SidetonePropertyControl(SidetoneMixer& mixer, std::string_view name, uint8_t* value,
                                     int access);

}  // namespace platform::audiochip
