#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "device/headset/HeadsetLedReport.h"
#include "device/light/LightFrameSender.h"

class CHidDevice;

// The headset's LED frames on a writer thread of its own: the twelve output
// reports of the newest frame go out one after the other on the interface;
// a failing report ends that frame, and the sender pauses before the next.
// The headset keeps its LED registers, so a frame equal to the last one
// handed over is not sent again, except once a second (in case something
// else set the registers), after a failure, or when asked to.
class HeadsetLedWriter {
 public:
  static constexpr uint64_t kRefreshMs = 1000;

  explicit HeadsetLedWriter(CHidDevice& device);

  // Builds the frame's reports and hands them over unless they repeat the
  // last ones; returns at once, false while the writer pauses after a
  // failure. Allocates nothing. Any thread (the light thread and the light
  // synchronisation take turns).
  bool Offer(const LedFrame& frame);
  // The next frame goes out even when it repeats the last (a newly
  // connected headset starts from its own register values).
  void SendNextFrame() {
    std::lock_guard hold(lock_);
    haveLast_ = false;
  }
  const LightFrameSender& sender() const { return sender_; }
  uint64_t FramesHandedOver() const { return handedOver_.load(std::memory_order_acquire); }

 private:
  std::mutex lock_;                 // the fields below, for one offer at a time
  HeadsetLedFrameBytes reports_{};  // the caller's build buffer
  HeadsetLedFrameBytes last_{};     // the reports last handed over
  bool haveLast_ = false;
  uint64_t lastAtMs_ = 0;
  uint64_t failuresAtLast_ = 0;
  std::atomic<uint64_t> handedOver_{0};
  LightFrameSender sender_;
};
