#pragma once

#include <cstdint>

// A wave format record as capture sinks receive it: 18 bytes, packed, followed
// by extraSize bytes of format-specific data.
#pragma pack(push, 1)
struct WAVEFORMATEX {
  uint16_t wFormatTag;
  uint16_t nChannels;
  uint32_t nSamplesPerSec;
  uint32_t nAvgBytesPerSec;
  uint16_t nBlockAlign;
  uint16_t wBitsPerSample;
  uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

inline constexpr uint16_t WAVE_FORMAT_PCM = 1;

namespace platform::audio {

// 16-bit integer PCM at the rate and channel count given.
constexpr WAVEFORMATEX Pcm16Format(uint32_t rate, uint16_t channels) {
  const uint16_t align = static_cast<uint16_t>(channels * 2);
  return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, align * rate, align, 16, 0};
}

}  // namespace platform::audio
