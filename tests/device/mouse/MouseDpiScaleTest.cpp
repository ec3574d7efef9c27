#include <gtest/gtest.h>

#include "device/mouse/MouseDpiScale.h"

namespace {

constexpr MouseDpiScale kOther{0x3360, 100, 60, 200};
constexpr MouseDpiScale kWide{0x3325, 100, 130, 200};

TEST(MouseDpiScale, ConvertsFiguresOnBothSensors) {
  struct Case {
    const char* name;
    MouseDpiScale scale;
    int step, dpi;       // step -> DPI
    int typed, stepOut;  // DPI -> step
  };
  const Case cases[] = {
      {"other: lowest", kOther, 0, 200, 150, 0},
      {"other: step 30", kOther, 30, 3200, 3250, 30},
      {"other: typed zero (empty edit)", kOther, 1, 300, 0, 0},
      {"other: typed beyond the top clamps", kOther, 60, 6200, 99999, 60},
      {"wide: step 48", kWide, 48, 5000, 5000, 48},
      {"wide: step 49", kWide, 49, 5200, 5200, 49},
      {"wide: step 50", kWide, 50, 5400, 5400, 50},
      {"wide: between two wide steps", kWide, 47, 4900, 5399, 49},
      {"wide: just above the threshold", kWide, 2, 400, 5001, 48},
      {"wide: top", kWide, 130, 21400, 99999, 130},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.scale.StepToDpi(c.step), c.dpi) << c.name;
    EXPECT_EQ(c.scale.DpiToStep(c.typed), c.stepOut) << c.name;
  }
}

TEST(MouseDpiScale, EveryStepSurvivesTheRoundTrip) {
  for (const MouseDpiScale& scale :
       {kOther, kWide, MouseDpiScale{0x3325, 50, 200, 50}, MouseDpiScale{0x3325, 1, 60, 0}}) {
    for (int step = 0; step <= scale.highestStep; ++step) {
      EXPECT_EQ(scale.DpiToStep(scale.StepToDpi(step)), step)
          << "sensor " << scale.sensor << " step " << step;
    }
  }
}

TEST(MouseDpiScale, ReadsTheInformationBlockAndRefusesAZeroStep) {
  std::array<uint8_t, 34> info{};
  info[9] = 0x25;
  info[10] = 0x33;
  info[11] = 50;
  info[12] = 0x2C;
  info[13] = 0x01;
  info[14] = 100;
  const MouseDpiScale scale = MouseDpiScale::FromDeviceInfo(info);
  EXPECT_EQ(scale.sensor, 0x3325);
  EXPECT_EQ(scale.dpiStep, 50);
  EXPECT_EQ(scale.highestStep, 300);
  EXPECT_EQ(scale.lowestDpi, 100);
  EXPECT_EQ(scale.HighestDpi(), 100 + 48 * 50 + (300 - 48) * 200);

  info[11] = 0;
  EXPECT_FALSE(MouseDpiScale::FromDeviceInfo(info).DpiToStep(800).has_value());
}

}  // namespace
