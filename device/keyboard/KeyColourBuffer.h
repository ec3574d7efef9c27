#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/CHidTransport.h"
#include "device/keyboard/KeyboardDeviceTables.h"
#include "storage/CKeyboardProfiledata.h"

// Per-key colours as the device keeps them (commands 0x0A and 0x0B): three
// bytes (red, green, blue) per LED number, one 512-byte page per custom
// light group.
inline constexpr uint32_t kKeyColourPageSize = 512;
using KeyColourBuffer = std::array<uint8_t, kKeyColourPageSize>;

inline constexpr size_t kEnterKey = 75;
inline constexpr size_t kBackslashKey = 55;
inline constexpr int kEnterLed = 106;
inline constexpr int kBackslashLed = 107;

// The LED slot of a key's colour in the buffer, or -1 when it has none. The
// firmware keeps Enter's and backslash's colours in each other's slots, so
// with Enter on LED 106 and backslash on 107 the two trade places. Every
// builder and the reader use this one mapping, so a read-write-read cycle
// keeps each key's colour.
int KeyColourSlot(size_t keyIndex, const KeyLedMap& leds);

enum class ColourScale {
  Plain,
  ByAlpha,  // each component × alpha >> 8
};

KeyColourBuffer BuildKeyColourBuffer(std::span<const CustomKeyColour> colours,
                                     const KeyLedMap& leds, ColourScale scale);

// Red, green and blue of every key with a slot, from the buffer; alpha and
// keys without a slot stay.
void TakeKeyColourBuffer(const KeyColourBuffer& buffer, const KeyLedMap& leds,
                         std::span<CustomKeyColour> colours);

// Sends keys × 3 bytes of the buffer to the group's page; reads them back.
// Refused (0, traced, nothing sent) above 170 keys, for a negative group,
// and for a group whose page lies beyond the 16-bit offset. Otherwise the
// transport's result.
int WriteKeyColourBuffer(CHidTransport& transport, const KeyColourBuffer& buffer, int keys,
                         int group);
int ReadKeyColourBuffer(CHidTransport& transport, KeyColourBuffer& buffer, int keys, int group);
