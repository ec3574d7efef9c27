#include "device/light/LedFrame.h"

void LedFrame::Resize(size_t count) {
  if (count == count_) return;
  auto resized = count > 0 ? std::make_unique<std::atomic<uint32_t>[]>(count) : nullptr;
  for (size_t i = 0; i < count; ++i) {
    resized[i].store(i < count_ ? leds_[i].load(std::memory_order_relaxed) : 0,
                     std::memory_order_relaxed);
  }
  leds_ = std::move(resized);
  count_ = count;
  Changed();
}

void LedFrame::Clear() {
  for (size_t i = 0; i < count_; ++i) leds_[i].store(0, std::memory_order_relaxed);
  Changed();
}
