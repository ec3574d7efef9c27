#include <gtest/gtest.h>
#include <json/value.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "controls/RegisterControls.h"
#include "device/ILightControl.h"
#include "device/headset/CQuillmarHS6533Device.h"
#include "device/mousepad/CQuillmarMousePadDevice.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/clock/FakeClock.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimHeadset.h"
#include "tests/device/headset/LightingPageSupport.h"
#include "tests/support/TraceCapture.h"

namespace {

using lightingtest::HeadsetPageTest;
using lightingtest::PadPageTest;

// The light panel learns the page's kind, then its modes from the lists.
template <typename Fixture>
void ExpectLightPanelSetUp(const Fixture& test, int type) {
  EXPECT_EQ(test.panel->deviceType, type);
  const LightModeConfig& modes = test.panel->modes;
  ASSERT_EQ(modes.names.size(), 9u);
  EXPECT_EQ(modes.visible.size(), 9u);
  EXPECT_EQ(modes.names[1], DuiLib::CDuiString("light_mode_4_text"));
  EXPECT_EQ(modes.maxBrightness, 4);
  EXPECT_EQ(modes.maxSpeed, 4);
}

TEST_F(PadPageTest, LightPanelIsSetUpForThePad) { ExpectLightPanelSetUp(*this, 3); }
TEST_F(HeadsetPageTest, LightPanelIsSetUpForTheHeadset) { ExpectLightPanelSetUp(*this, 7); }

TEST_F(PadPageTest, ConnectingSendsBeginInfoEndOnly) {
  Open();
  page->OnDeviceConnected();
  // The 34-byte information goes in two 24-byte chunks; no parameter read.
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{HID_CMD_BEGIN_SESSION, HID_CMD_READ_DEVICE_INFO,
                                              HID_CMD_READ_DEVICE_INFO, HID_CMD_END_SESSION}));
  EXPECT_TRUE(page->Thread().IsRunning());
  EXPECT_EQ(panel->shown.Light, page->GetLightInfo().Light);
}

TEST_F(PadPageTest, LightingChangeKeepsTheDevicesOwnBytes) {
  Open();
  page->OnDeviceConnected();
  device_->ClearRequests();
  ChangeLighting();
  ASSERT_EQ(page->WriteParameters(0, 0, 0, 0, 0), 1);
  // One read of the device's bytes before the first write, then the write.
  EXPECT_EQ(Reads(), (std::vector<std::pair<int, int>>{{1, 0}, {24, 0}, {10, 24}}));
  const auto& factory = sim::SimLightingDevice::kFactoryBlock;
  std::vector<uint8_t> want(factory.begin(), factory.end());
  want[1] = 2;  // the code of mode 2
  want[2] = 4;
  want[3] = 3;  // speed 1
  want[5] = 0;
  want[6] = 255;
  want[7] = 0;
  want[8] = 0;
  EXPECT_EQ(device_->Memory(0, 21), want);

  device_->ClearRequests();
  ASSERT_EQ(page->WriteParameters(0, 0, 0, 0, 0), 1);
  EXPECT_TRUE(Reads().empty()) << "the device's bytes are read once per connection";
}

TEST_F(PadPageTest, ResyncReadsTheProfileBlockAndAFailedOneKeepsIt) {
  Open();
  page->OnDeviceConnected();
  std::vector<uint8_t> block(34);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(0x60 + i);
  block[1] = 6;  // mode code 6: mode index 6
  block[3] = 3;  // device speed 3: speed 1
  device_->SetMemory(33, block);
  device_->SetMemory(0, std::vector<uint8_t>{1});
  device_->ClearRequests();
  page->ResyncFromDevice();
  EXPECT_EQ(Reads(), (std::vector<std::pair<int, int>>{{1, 0}, {24, 33}, {10, 57}}));
  const LightingParameterBlock taken = page->GetParameterBlock();
  EXPECT_EQ(taken[LPB_PROFILE], 1);
  EXPECT_EQ(taken[LPB_MODE], 6);
  EXPECT_EQ(taken[LPB_SPEED], 1);
  EXPECT_EQ(taken[LPB_DIRECTION], 0x64);
  EXPECT_EQ(page->GetLightInfo().SelectItem, 0) << "the lighting record stays";

  // A failed resync keeps the block; the next write gives the bytes back.
  testsupport::TraceCapture trace;
  device_->InjectFault({sim::SimFault::StatusFF, HID_CMD_READ_PARAMETER_BLOCK, 2});
  page->ResyncFromDevice();
  EXPECT_EQ(page->GetParameterBlock(), taken);
  EXPECT_TRUE(trace.Contains("nothing taken"));
  ChangeLighting();
  ASSERT_EQ(page->WriteParameters(0, 0, 0, 0, 0), 1);
  const std::vector<uint8_t> written = device_->Memory(0, 21);
  EXPECT_EQ(written[LPB_DIRECTION], 0x64);
  for (size_t i = LPB_DEVICE_TAIL; i < 21; ++i) EXPECT_EQ(written[i], 0x60 + i) << i;
}

TEST_F(PadPageTest, AFailedReadBeforeTheFirstWriteIsTriedOncePerConnection) {
  using ReadList = std::vector<std::pair<int, int>>;
  Open();
  page->OnDeviceConnected();
  device_->InjectFault({sim::SimFault::StatusFF, HID_CMD_READ_PARAMETER_BLOCK, 2});
  device_->ClearRequests();
  ChangeLighting();
  EXPECT_EQ(page->WriteParameters(0, 0, 0, 0, 0), 1) << "the write goes on";
  EXPECT_EQ(Reads(), (ReadList{{1, 0}, {24, 0}}));
  EXPECT_EQ(device_->Memory(0, 21)[LPB_RED], 255);
  device_->ClearRequests();
  EXPECT_EQ(page->WriteParameters(0, 0, 0, 0, 0), 1);
  EXPECT_TRUE(Reads().empty()) << "no retry on the same connection";

  page->OnDeviceConnected();
  device_->ClearRequests();
  EXPECT_EQ(page->WriteParameters(0, 0, 0, 0, 0), 1);
  EXPECT_EQ(Reads(), (ReadList{{1, 0}, {24, 0}, {10, 24}})) << "a new connection reads again";
}

TEST_F(PadPageTest, FailuresAreReturned) {
  EXPECT_EQ(page->WriteParameters(0, 0, 0, 0, 0), HID_ERR_NOT_OPEN);
  int profile = 0;
  EXPECT_EQ(page->ReadParameters(profile, 0), 0);
  Open();
  device_->InjectFault({sim::SimFault::StatusFE, HID_CMD_WRITE_PARAMETER_BLOCK, 1});
  EXPECT_EQ(page->WriteParameters(0, 0, 0, 0, 0), HID_ERR_STATUS_FE);
}

TEST_F(HeadsetPageTest, FramesReachTheLedRegistersInOrder) {
  auto& headset = static_cast<sim::SimHeadset&>(*device_);
  Open();
  page->OnDeviceConnected();
  page->Thread().StopLightThread();
  // Red 2 × (10 + led) at level 128: channel values 10, 11, ..., 22.
  for (int led = 0; led < 13; ++led) page->Leds().Set(led, 0x80000000u | (20u + 2u * led));
  page->Leds().SetColor(0, {255, 0, 0, 255});
  page->WriteHeadsetLeds();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (headset.LedReportCount() < 12 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto reports = headset.LedReports();
  ASSERT_EQ(reports.size(), 12u);
  EXPECT_EQ(reports[1], (std::vector<uint8_t>{0xFF, 0x22, 0xAD, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                                              0x10, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(headset.LedRegister(0x44, 0xAA)[0], 247);
  EXPECT_EQ(headset.LedRegister(0x22, 0xAA)[0], 247);
  EXPECT_EQ(headset.LedRegister(0x22, 0xAB)[0], 0);
}

TEST_F(HeadsetPageTest, ARepeatedFrameGoesOutOnlyWhenDueAfterAFailureOrAConnection) {
  auto& headset = static_cast<sim::SimHeadset&>(*device_);
  Open();
  page->OnDeviceConnected();
  page->Thread().StopLightThread();
  const HeadsetLedWriter& writer = page->ledWriter();
  const auto waitFor = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  LedColor blue3 = {0, 0, 0, 255};
  const auto paint = [&] {  // the same frame each time, whatever the light thread left
    for (int led = 0; led < 13; ++led) page->Leds().SetColor(led, {0, 0, 0, 255});
    page->Leds().SetColor(0, {255, 0, 0, 255});
    page->Leds().SetColor(3, blue3);
  };
  struct Step {
    const char* what;
    std::function<void()> before;
    uint64_t handedOver;  // frames this step hands to the writer
  };
  const std::vector<Step> steps = {
      {"first frame", [] {}, 1},
      {"the same frame", [] {}, 0},
      {"the same 999 ms later", [&] { clock_.Advance(999); }, 0},
      {"the same a second later", [&] { clock_.Advance(1); }, 1},
      {"a changed LED", [&] { blue3 = {0, 0, 255, 255}; }, 1},
      {"the same after a new connection",
       [&] {
         page->OnDeviceConnected();
         page->Thread().StopLightThread();
       },
       1},
  };
  for (const Step& step : steps) {
    step.before();
    // Counted from here: a light thread started by a connection may hand over
    // a frame of its own before it is stopped.
    const uint64_t before = writer.FramesHandedOver();
    paint();
    page->WriteHeadsetLeds();
    EXPECT_EQ(writer.FramesHandedOver() - before, step.handedOver) << step.what;
  }
  ASSERT_TRUE(waitFor([&] {  // the last frame whole on the headset
    return headset.LedRegister(0x22, 0xAC)[3] == 247 && headset.LedReportCount() % 12 == 0;
  }));

  // A frame whose send failed goes out again after the pause, unchanged.
  device_->FailWrites(1);
  page->Leds().SetColor(5, {0, 255, 0, 255});
  page->WriteHeadsetLeds();
  ASSERT_TRUE(waitFor([&] { return writer.sender().Failures() == 1; }));
  const uint64_t before = writer.FramesHandedOver();
  page->WriteHeadsetLeds();
  EXPECT_EQ(writer.FramesHandedOver(), before) << "nothing is taken during the pause";
  clock_.Advance(LightFrameSender::kRetryPauseMs);
  page->WriteHeadsetLeds();
  EXPECT_EQ(writer.FramesHandedOver(), before + 1);
  EXPECT_TRUE(waitFor([&] { return headset.LedRegister(0x22, 0xAB)[5] == 247; }));
}

TEST_F(HeadsetPageTest, StreamsWhileTheLightThreadRunsAndStopsOnUnplug) {
  auto& headset = static_cast<sim::SimHeadset&>(*device_);
  Open();
  page->OnDeviceConnected();
  // The light thread hands its frames over itself: no preview clock, no
  // push from the UI.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (page->ledWriter().FramesHandedOver() == 0 && std::chrono::steady_clock::now() < deadline) {
    clock_.Advance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(page->ledWriter().FramesHandedOver(), 1u);
  while (page->ledWriter().sender().Attempts() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(headset.LedReportCount(), 12u) << "at least one whole frame";

  testsupport::TraceCapture trace;
  device_->Unplug();
  for (int frame = 0; frame < 5; ++frame) page->WriteHeadsetLeds();  // never waits
  const uint64_t before = page->ledWriter().sender().Attempts();
  while (page->ledWriter().sender().Failures() == 0 && std::chrono::steady_clock::now() < deadline) {
    clock_.Advance(10);  // a repeated frame is not sent again
    page->WriteHeadsetLeds();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(page->ledWriter().sender().Attempts(), before);
  EXPECT_EQ(trace.Count("light frame not sent"), 1u);
}

}  // namespace

namespace {

// No stored list names a profile (the list could not be written): the page
// works from the template in memory and no file appears, nameless or other.
TEST_F(HeadsetPageTest, WithoutAProfileNameSettingsLiveInMemoryAndNoFileIsMade) {
  page->SetProfileName(DuiLib::CDuiString());
  testsupport::TraceCapture trace;
  Open();
  page->OnDeviceConnected();
  ChangeLighting();
  page->SaveProfile();
  EXPECT_EQ(page->GetLightInfo().SelectItem, 2);
  EXPECT_EQ(panel->shown.Red, 255);
  EXPECT_EQ(trace.Count("kept in memory and not saved"), 1u);
  const std::filesystem::path folder = std::filesystem::path(home_.str()) / "TQ580" / "HD";
  std::vector<std::string> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; ++it) {
    files.push_back(it->path().filename().string());
  }
  for (const std::string& name : files) EXPECT_EQ(name.find(".Json"), std::string::npos) << name;
}

}  // namespace
