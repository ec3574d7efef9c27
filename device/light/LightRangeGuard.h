#pragma once

#include <atomic>
#include <cstdint>

// Where a speed or brightness index came from; each source traces its first
// out-of-range value once.
enum class LightValueSource : uint8_t { LightInfo, EffectStep, KeyRecord, Count };

// Speeds and brightness indexes from files and devices index five-column
// tables; larger values read as the top column instead of past the table.
class LightRangeGuard {
 public:
  uint8_t Speed(uint8_t value, LightValueSource source);
  uint8_t Brightness(uint8_t value, LightValueSource source);

 private:
  uint8_t Clamp(uint8_t value, LightValueSource source, const char* what);
  std::atomic<bool> traced_[static_cast<int>(LightValueSource::Count)] = {};
};
