#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "device/light/LedFrame.h"

// The output report that carries the headset's LED values: id 0xFF, a bank,
// a register and seven data bytes, padded to 17 bytes. Registers 0xAA-0xAC
// carry LEDs 0-6 of red, green and blue; 0xAD-0xAF carry LEDs 7-12 of the
// same channel and repeat LED 6 in their seventh byte. A frame writes both
// banks with the same values.
inline constexpr uint8_t kHeadsetLedReportId = 0xFF;
inline constexpr size_t kHeadsetLedReportSize = 17;
inline constexpr size_t kHeadsetLedReportCount = 12;
inline constexpr size_t kHeadsetLedCount = 13;
inline constexpr size_t kHeadsetLedDataBytes = 7;
inline constexpr uint8_t kHeadsetLedMaxChannel = 247;
inline constexpr std::array<uint8_t, 2> kHeadsetLedBanks = {0x22, 0x44};

struct HeadsetLedReportRow {
  uint8_t bank;
  uint8_t reg;
  uint8_t channel;  // 0 red, 1 green, 2 blue
  uint8_t firstLed;
};

// The twelve reports of a frame, in the order they are sent.
inline constexpr std::array<HeadsetLedReportRow, kHeadsetLedReportCount> kHeadsetLedReportRows = {{
    {0x22, 0xAA, 0, 0}, {0x22, 0xAD, 0, 7}, {0x44, 0xAA, 0, 0}, {0x44, 0xAD, 0, 7},
    {0x22, 0xAB, 1, 0}, {0x22, 0xAE, 1, 7}, {0x44, 0xAB, 1, 0}, {0x44, 0xAE, 1, 7},
    {0x22, 0xAC, 2, 0}, {0x22, 0xAF, 2, 7}, {0x44, 0xAC, 2, 0}, {0x44, 0xAF, 2, 7},
}};

using HeadsetLedFrameBytes = std::array<uint8_t, kHeadsetLedReportSize * kHeadsetLedReportCount>;

// channel × level ÷ 256, at most 247.
constexpr uint8_t HeadsetLedChannel(uint8_t channel, uint8_t level) {
  const unsigned scaled = (static_cast<unsigned>(channel) * level) >> 8;
  return static_cast<uint8_t>(scaled > kHeadsetLedMaxChannel ? kHeadsetLedMaxChannel : scaled);
}
static_assert(HeadsetLedChannel(255, 255) == 247);
static_assert(HeadsetLedChannel(200, 128) == 100);

// The twelve reports of the frame back to back; each LED is read once. An LED
// the frame lacks is sent as 0. Allocates nothing.
void BuildHeadsetLedReports(const LedFrame& frame, HeadsetLedFrameBytes& reports);
