#pragma once

#include <cstdint>

// The four device kinds whose light engines differ in mode tables, pacing
// and per-key effects.
enum class LightKind : uint8_t { Keyboard, Mouse, MousePad, Headset };
