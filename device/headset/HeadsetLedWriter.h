#pragma once

#include "device/headset/HeadsetLedReport.h"
#include "device/light/LightFrameSender.h"

class CHidDevice;

// The headset's LED frames on a writer thread of its own: the twelve output
// reports of the newest frame go out one after the other on the interface;
// a failing report ends that frame, and the sender pauses before the next.
class HeadsetLedWriter {
 public:
  explicit HeadsetLedWriter(CHidDevice& device);

  // Builds the frame's reports and hands them over; returns at once, false
  // while the writer pauses after a failure. Allocates nothing.
  bool Offer(const LedFrame& frame);
  const LightFrameSender& sender() const { return sender_; }

 private:
  HeadsetLedFrameBytes reports_{};  // the caller's build buffer
  LightFrameSender sender_;
};
