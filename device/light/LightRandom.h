#pragma once

#include <cstdint>

// A device's own source of random picks for its light effects: the classic
// linear congruential generator, so tests seed it and a reference can follow
// it. Only the device's light pass draws from it.
class LightRandom {
 public:
  explicit LightRandom(uint32_t seed) : state_(seed) {}
  // Seeded from the system's entropy source.
  LightRandom();

  void Seed(uint32_t seed) { state_ = seed; }

  // 0..32767.
  uint32_t Next() {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 16) & 0x7FFFu;
  }
  // 0..count-1 (count 1..256).
  uint8_t Below(uint32_t count) { return static_cast<uint8_t>(Next() % count); }

 private:
  uint32_t state_;
};
