#include "device/headset/HeadsetLedReport.h"

void BuildHeadsetLedReports(const LedFrame& frame, HeadsetLedFrameBytes& reports) {
  std::array<std::array<uint8_t, kHeadsetLedCount>, 3> channels{};
  for (size_t led = 0; led < kHeadsetLedCount; ++led) {
    const LedColor color = frame.GetColor(led);  // one atomic read per LED
    channels[0][led] = HeadsetLedChannel(color.red, color.level);
    channels[1][led] = HeadsetLedChannel(color.green, color.level);
    channels[2][led] = HeadsetLedChannel(color.blue, color.level);
  }
  reports.fill(0);
  for (size_t r = 0; r < kHeadsetLedReportCount; ++r) {
    const HeadsetLedReportRow& row = kHeadsetLedReportRows[r];
    uint8_t* report = reports.data() + r * kHeadsetLedReportSize;
    report[0] = kHeadsetLedReportId;
    report[1] = row.bank;
    report[2] = row.reg;
    const auto& values = channels[row.channel];
    const size_t leds = row.firstLed == 0 ? kHeadsetLedDataBytes : kHeadsetLedCount - row.firstLed;
    for (size_t i = 0; i < leds; ++i) report[3 + i] = values[row.firstLed + i];
    if (row.firstLed != 0) report[3 + leds] = values[6];
  }
}
