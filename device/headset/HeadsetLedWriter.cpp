#include "device/headset/HeadsetLedWriter.h"

#include "device/CHidDevice.h"
#include "device/HidCommandPacket.h"
#include "platform/clock/Clock.h"

HeadsetLedWriter::HeadsetLedWriter(CHidDevice& device)
    : sender_([&device](const uint8_t* bytes, uint32_t length) {
        for (uint32_t at = 0; at + kHeadsetLedReportSize <= length; at += kHeadsetLedReportSize) {
          if (!device.SetOutputReport(bytes + at, kHeadsetLedReportSize)) {
            return HID_ERR_WRITE_FAILED;
          }
        }
        return HID_OK;
      }) {}

bool HeadsetLedWriter::Offer(const LedFrame& frame) {
  std::lock_guard hold(lock_);
  BuildHeadsetLedReports(frame, reports_);
  const uint64_t now = platform::CurrentClock().NowMs();
  // A failure counted since the last hand-over may have been that frame's.
  const uint64_t failures = sender_.Failures();
  if (haveLast_ && reports_ == last_ && failures == failuresAtLast_ &&
      now - lastAtMs_ < kRefreshMs) {
    return true;
  }
  if (!sender_.Offer(reports_.data(), reports_.size())) return false;
  last_ = reports_;
  haveLast_ = true;
  lastAtMs_ = now;
  failuresAtLast_ = failures;
  handedOver_.fetch_add(1, std::memory_order_acq_rel);
  return true;
}
