// The mouse-pad and headset pages as the program shows them, on Qt's
// offscreen platform: built from the skin's layouts with their composite
// panels, set up as the shell does and connected to their simulators, with
// the first light passes drawn on the light buttons (the template's per-LED
// breathing over the static colour); saved as PNG for review.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "device/headset/AudioDeviceRecords.h"
#include "device/headset/CQuillmarHS6533Device.h"
#include "device/mousepad/CQuillmarMousePadDevice.h"
#include "device/tables/DeviceTypes.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimAudioChip.h"
#include "sim/SimDescriptors.h"
#include "sim/SimHeadset.h"
#include "skin/SkinContract.h"
#include "tests/device/PageScreenshotSupport.h"
#include "tests/device/light/LightThreadDriver.h"
#include "tests/dui/SkinTestWindow.h"
#include "tests/support/DataHomeScope.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TempFolder.h"

namespace {

class SteppedPad : public CQuillmarMousePadDevice {
 public:
  LightThread& Thread() { return *lightThread; }
};

class SteppedHeadset : public CQuillmarHS6533Device {
 public:
  LightThread& Thread() { return *lightThread; }
};

// The test's own classes for the shell's page builder.
DuiLib::CControlUI* CreateTestControl(const std::string& tag) {
  if (tag == "QuillmarMousePadDevice") return new SteppedPad;
  if (tag == "QuillmarHS6533Device") return new SteppedHeadset;
  return nullptr;
}

struct PageCase {
  const char* name;
  const char* file;
  int ledCount;
  int kindIndex;
  const char* kindName;
  int lightListIndex;
  int deviceType;
  bool headset;
};

class LightingPageScreenshot : public ::testing::TestWithParam<PageCase> {};

TEST_P(LightingPageScreenshot, ConnectedWithAStaticColour) {
  const PageCase& c = GetParam();
  testsupport::FakeClockScope clock;
  testsupport::TempFolder home;
  testsupport::DataHomeScope dataHome(home.str());
  devicetest::LoadSkinForScreenshots();

  platform::hid::SimulatedBus bus;
  platform::hid::HidBus* previousBus = platform::hid::SetCurrentHidBus(&bus);
  sim::SimAudioChip chip;
  ResetAudioDevices();
  auto* previousChip = platform::audiochip::SetAudioChipLibrary(&chip);
  std::unique_ptr<sim::SimLightingDevice> device;
  if (c.headset) {
    device = std::make_unique<sim::SimHeadset>(
        bus, sim::SimDevice::Identity{0x0C76, 0x1630, 0, 0x0100, 3, &sim::kHeadsetDescriptor,
                                      false, "headset"});
  } else {
    device = std::make_unique<sim::SimLightingDevice>(
        bus, sim::SimDevice::Identity{0x320F, 0x1004, 0, 0x0100, 1,
                                      &sim::kVendorInterfaceDescriptor, false, "mousepad"});
  }
  ASSERT_TRUE(device->Plug());
  {
    DuiLib::CPaintManagerUI manager;
    devicetest::ShellCallback callback(manager, CreateTestControl);
    DuiLib::CControlUI* root = devicetest::BuildShellPage(manager, callback, c.file);
    ASSERT_NE(root, nullptr);
    auto* page = dynamic_cast<CQuillmarUSBDevice*>(root);
    ASSERT_NE(page, nullptr);
    CQuillmarUSBDevice::PageSetup setup;
    setup.pageXml = c.file;
    setup.ledCount = c.ledCount;
    setup.kindIndex = c.kindIndex;
    setup.kindName = c.kindName;
    setup.lightListIndex = c.lightListIndex;
    setup.lightConfigName = "ovrin_light";
    setup.matchEntry.deviceType = c.deviceType;
    page->SetUpPage(setup);

    CHidTransport& transport = page->commandTransport;
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;  // the pause would wait for the fake clock
    transport.SetTimeouts(timeouts);
    ASSERT_TRUE(transport.cableInterface.OpenHidDevice(device->CablePaths().back(), true, true,
                                                       true, false));
    transport.SetOpen(1);
    page->OnDeviceConnected();
    LightInfo info = page->GetLightInfo();
    info.SelectItem = 3;  // static colour
    info.MultiColor = 0;
    info.Red = 0;
    info.Green = 0x99;
    info.Blue = 0xFF;
    info.Light = 4;
    page->SetLightInfo(info);
    page->ApplyProfile();
    LightThread& thread = c.headset ? static_cast<SteppedHeadset*>(page)->Thread()
                                    : static_cast<SteppedPad*>(page)->Thread();
    lighttest::LightThreadDriver(thread, clock).Steps(4);
    page->PushLightFrame();

    manager.SetClientSize({1000, 720});
    manager.UpdateLayout();
    const QImage image = duitest::SaveScreenshot(manager, c.name);
    ASSERT_FALSE(image.isNull());
    thread.StopLightThread();
    transport.CloseInterfaces();
  }
  device.reset();
  platform::audiochip::SetAudioChipLibrary(previousChip);
  ResetAudioDevices();
  platform::hid::SetCurrentHidBus(previousBus);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LightingPageScreenshot,
    ::testing::Values(PageCase{"mousepad_page", skin::mousepaddevice_xml::kFile, 15, 2, "MousePad",
                               2, DEVTYPE_MOUSEPAD, false},
                      PageCase{"headset_page", skin::hs6533device_xml::kFile, 13, 3, "HD", 3,
                               DEVTYPE_HEADSET, true}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

}  // namespace
