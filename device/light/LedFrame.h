#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "device/light/LedColor.h"

// The colours of a device's LEDs. Each LED is one packed word, so the light
// thread, the UI thread and the light synchronisation may read and write
// LEDs at once without a lock; a frame may mix two passes, never two halves
// of one LED. Resizing is the page set-up's (UI thread, no light thread yet).
// A change count moves with every write that changes an LED, so a reader
// can tell a frame it has already shown from a new one.
class LedFrame {
 public:
  LedFrame() = default;
  LedFrame(const LedFrame&) = delete;
  LedFrame& operator=(const LedFrame&) = delete;

  size_t size() const { return count_; }
  // New LEDs are black; kept LEDs keep their colour.
  void Resize(size_t count);
  void Clear();

  // Out of range: the set is ignored and the get reads black.
  void Set(size_t index, uint32_t packed) {
    if (index >= count_) return;
    std::atomic<uint32_t>& led = leds_[index];
    if (led.load(std::memory_order_relaxed) == packed) return;
    led.store(packed, std::memory_order_relaxed);
    Changed();
  }
  uint32_t Get(size_t index) const {
    return index < count_ ? leds_[index].load(std::memory_order_relaxed) : 0;
  }
  void SetColor(size_t index, const LedColor& color) { Set(index, PackLedColor(color)); }
  // Change one part of an LED and keep the other, also when another thread
  // changes that other part at the same moment.
  void SetLevel(size_t index, uint8_t level) {
    Update(index, 0x00FFFFFFu, static_cast<uint32_t>(level) << 24);
  }
  void SetRgb(size_t index, uint8_t red, uint8_t green, uint8_t blue) {
    Update(index, 0xFF000000u, PackLedColor({red, green, blue, 0}));
  }
  LedColor GetColor(size_t index) const { return UnpackLedColor(Get(index)); }

  // Moves on after every change of an LED (any thread). Read it before the
  // LEDs: a frame read after seeing a count holds at least the changes
  // counted up to it.
  uint64_t Changes() const { return changes_.load(std::memory_order_acquire); }

 private:
  void Update(size_t index, uint32_t keep, uint32_t bits) {
    if (index >= count_) return;
    std::atomic<uint32_t>& led = leds_[index];
    uint32_t seen = led.load(std::memory_order_relaxed);
    while (!led.compare_exchange_weak(seen, (seen & keep) | bits, std::memory_order_relaxed)) {
    }
    if (seen != ((seen & keep) | bits)) Changed();
  }
  void Changed() { changes_.fetch_add(1, std::memory_order_release); }

  std::unique_ptr<std::atomic<uint32_t>[]> leds_;
  size_t count_ = 0;
  std::atomic<uint64_t> changes_{0};
};
