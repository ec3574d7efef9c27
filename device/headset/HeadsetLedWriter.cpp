#include "device/headset/HeadsetLedWriter.h"

#include "device/CHidDevice.h"
#include "device/HidCommandPacket.h"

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
  BuildHeadsetLedReports(frame, reports_);
  return sender_.Offer(reports_.data(), reports_.size());
}
