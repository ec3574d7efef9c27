#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "controls/CMpDevicePowerUI.h"
#include "dui/control/CProgressUI.h"
#include "tests/controls/ControlsTestSupport.h"

using DuiLib::CMpDevicePowerUI;
using DuiLib::CProgressUI;

namespace {

std::string StripMarkup() {
  std::ifstream in(controlstest::SkinFolder() + "XML/CustomControlXML/MpDevicePower.xml");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Strip {
  explicit Strip(int type) : page(StripMarkup()) {
    strip = dynamic_cast<CMpDevicePowerUI*>(page.root);
    if (!strip) return;
    strip->SetDeviceType(type, 0);
    strip->ShowPowerLayout(true);  // as a kind with a power status has it
  }
  DuiLib::CControlUI* Child(const char* name) { return page.Find(name); }
  std::string Text() { return Child("device_power_value")->GetText().str(); }
  int Progress() { return page.Find<CProgressUI>("device_Power_progress")->GetValue(); }
  bool ProgressShown() { return Child("device_Power_progress")->IsVisible(); }
  bool LogoShown() { return Child("device_wuxian_logo")->IsVisible(); }
  std::string StatusImage() { return Child("device_power_status")->GetBkImage().str(); }
  std::string PhoneImage() { return Child("device_phone_type")->GetBkImage().str(); }
  std::string PhoneTip() { return Child("device_phone_type")->GetToolTip().str(); }

  controlstest::Page page;
  CMpDevicePowerUI* strip = nullptr;
};

struct ReportCase {
  const char* name;
  int type;
  std::vector<uint8_t> report;
  int length;  // -2: the report's own length
  const char* text;
  int progress;
  bool progressShown;
  bool logoShown;
  const char* statusImage;
};

TEST(BatteryStripTest, ShowsEachReport) {
  const ReportCase cases[] = {
      {"mouse through the receiver", 2, {85, 2, 0, 1, 0, 0}, -2, "85%", 15, true, true,
       "file='power/power.png'"},
      {"charging through the receiver hides the bar", 2, {40, 1, 0, 1}, -2, "40%", 60, false,
       true, "file='power/powering.png'"},
      {"charging by cable keeps it", 2, {40, 1, 0, 0}, -2, "40%", 60, true, false,
       "file='power/powering.png'"},
      {"short report reads zeros", 2, {50, 0}, -2, "50%", 50, true, false,
       "file='power/powered.png'"},
      {"negative length copies nothing", 2, {85, 2, 0, 1}, -1, "0%", 100, true, false,
       "file='power/powered.png'"},
      {"level above 100 as reported, bar clamped", 1, {150, 0, 0, 0}, -2, "150%", 0, true, false,
       "file='power/powered.png'"},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    Strip strip(c.type);
    ASSERT_NE(strip.strip, nullptr);
    const int length = c.length == -2 ? static_cast<int>(c.report.size()) : c.length;
    strip.strip->UpdatePowerStatus(c.report.data(), length);
    EXPECT_EQ(strip.Text(), c.text);
    EXPECT_EQ(strip.Progress(), c.progress);
    EXPECT_EQ(strip.ProgressShown(), c.progressShown);
    EXPECT_EQ(strip.LogoShown(), c.logoShown);
    EXPECT_EQ(strip.StatusImage(), c.statusImage);
  }
}

TEST(BatteryStripTest, UnknownChargeStateLeavesBarAndImage) {
  Strip strip(2);
  const uint8_t charging[] = {40, 1, 0, 1};
  strip.strip->UpdatePowerStatus(charging, 4);
  const uint8_t unknown[] = {70, 7, 0, 0};
  strip.strip->UpdatePowerStatus(unknown, 4);
  EXPECT_EQ(strip.Text(), "70%");
  EXPECT_FALSE(strip.ProgressShown());
  EXPECT_EQ(strip.StatusImage(), "file='power/powering.png'");
}

// Only a mouse pad shows the phone on it; only keyboard and mouse show the link.
TEST(BatteryStripTest, PhoneOnlyForTheMousePadLinkOnlyForKeyboardAndMouse) {
  struct PhoneCase {
    uint8_t phone;
    const char* tip;
    const char* image;
  };
  for (const PhoneCase& c : {PhoneCase{1, "Phone_type_iphone", "file='power/Phone_type_iphone.png'"},
                             PhoneCase{2, "Phone_type_samsung", "file='power/Phone_type_samsung.png'"},
                             PhoneCase{3, "Phone_type_other", "file='power/Phone_type_other.png'"},
                             PhoneCase{9, "Phone_type_no_device",
                                       "file='power/Phone_type_no_device.png'"}}) {
    Strip pad(3);
    const uint8_t report[] = {60, 0, 0, 1, 0, c.phone};
    pad.strip->UpdatePowerStatus(report, 6);
    EXPECT_EQ(pad.PhoneTip(), c.tip);
    EXPECT_EQ(pad.PhoneImage(), c.image);
    EXPECT_FALSE(pad.LogoShown()) << "a mouse pad report never touches the link logo";
  }
  for (int type : {1, 7}) {
    Strip other(type);
    const std::string before = other.PhoneImage();
    const uint8_t report[] = {60, 0, 0, 1, 0, 2};
    other.strip->UpdatePowerStatus(report, 6);
    EXPECT_EQ(other.PhoneImage(), before) << "type " << type;
    EXPECT_EQ(other.LogoShown(), type == 1);
  }
}

TEST(BatteryStripTest, MissingChildChangesNothing) {
  controlstest::Page page(
      "<Window><MpDevicePower><Label name=\"device_power_value\" text=\"--\"/></MpDevicePower>"
      "</Window>");
  auto* strip = dynamic_cast<CMpDevicePowerUI*>(page.root);
  ASSERT_NE(strip, nullptr);
  const uint8_t report[] = {85, 2, 0, 1};
  strip->UpdatePowerStatus(report, 4);
  strip->ShowPowerLayout(true);
  EXPECT_EQ(page.Find("device_power_value")->GetText().str(), "--");
}

}  // namespace
