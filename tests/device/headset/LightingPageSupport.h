#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "controls/RegisterControls.h"
#include "device/ILightControl.h"
#include "device/headset/AudioDeviceRecords.h"
#include "device/headset/CQuillmarHS6533Device.h"
#include "device/headset/IVoicePanel.h"
#include "device/mousepad/CQuillmarMousePadDevice.h"
#include "dui/control/COptionUI.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "panels/CMagicControlUI.h"
#include "panels/CVoice6533ControlUI.h"
#include "panels/RegisterPanels.h"
#include "platform/clock/FakeClock.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimAudioChip.h"
#include "sim/SimDescriptors.h"
#include "sim/SimHeadset.h"
#include "tests/device/TestLightPanel.h"
#include "tests/support/DataHomeScope.h"
#include "tests/support/TempFolder.h"

namespace lightingtest {

class TestPad : public CQuillmarMousePadDevice {
 public:
  LedFrame& Leds() { return ledColors; }
  LightThread& Thread() { return *lightThread; }
};

class TestHeadset : public CQuillmarHS6533Device {
 public:
  LedFrame& Leds() { return ledColors; }
  LightThread& Thread() { return *lightThread; }
};

using devicetest::TestLightPanel;

// The headset's real panels, built from the skin's layouts.
inline std::string PanelLayout(const char* file) {
  const char* root = std::getenv("TQ580_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/skin/XML/CustomControlXML/" + file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Callback : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    const std::string name = tag;
    if (name == "TestPad") return new TestPad;
    if (name == "TestHeadset") return new TestHeadset;
    if (name == "TestLightPanel") return new TestLightPanel;
    for (const auto& [composite, file] :
         {std::pair{"Voice6533SetControlUI", "Voice6533Control.xml"},
          std::pair{"MagicSetControlUI", "MagicControl.xml"}}) {
      if (name != composite) continue;
      RegisterPanelControls();
      DuiLib::CDialogBuilder builder;
      return builder.Create(DuiLib::CDuiString(PanelLayout(file)), nullptr, this, nullptr);
    }
    return DuiLib::CreateCustomControl(tag);
  }
};

inline std::string Markup(const char* tag, const char* container, int leds) {
  std::string markup = std::string("<Window><") + tag +
                       " name=\"page\"><VerticalLayout><SelectPanel name=\"" + container + "\">";
  for (int i = 0; i < leds; ++i) {
    markup += "<DeviceKeyButton name=\"light_" + std::to_string(i) + "\"/>";
  }
  markup += "</SelectPanel><TestLightPanel name=\"LightControlItem\"/>";
  if (std::string(tag) == "TestHeadset") {
    markup += "<Voice6533SetControlUI/><MagicSetControlUI/>";
  }
  markup += "</VerticalLayout></";
  return markup + tag + "></Window>";
}

// The mouse pad or the headset as a page on its simulator, set up as the
// shell does, with a private data home and the fake clock.
template <typename Page>
class LightingPageTest : public ::testing::Test {
 public:
  static constexpr bool kHeadset = std::is_same_v<Page, TestHeadset>;

  void SetUp() override {
    previousBus_ = platform::hid::SetCurrentHidBus(&bus_);
    ResetAudioDevices();
    previousChip_ = platform::audiochip::SetAudioChipLibrary(&Chip());
    if constexpr (kHeadset) {
      device_ = std::make_unique<sim::SimHeadset>(
          bus_, sim::SimDevice::Identity{0x0C76, 0x1630, 0, 0x0100, 3, &sim::kHeadsetDescriptor,
                                         false, "headset"});
    } else {
      device_ = std::make_unique<sim::SimLightingDevice>(
          bus_, sim::SimDevice::Identity{0x320F, 0x1004, 0, 0x0100, 1,
                                         &sim::kVendorInterfaceDescriptor, false, "mousepad"});
    }
    ASSERT_TRUE(device_->Plug());
    DuiLib::RegisterCustomControls();
    DuiLib::CDialogBuilder builder;
    const std::string markup = kHeadset ? Markup("TestHeadset", "hs6533_device_key_light", 13)
                                        : Markup("TestPad", "mousepad_device_key_light", 15);
    root_ = builder.Create(DuiLib::CDuiString(markup), nullptr, &callback_, &manager_);
    ASSERT_NE(root_, nullptr);
    manager_.AttachDialog(root_);
    page = dynamic_cast<Page*>(manager_.FindControl("page"));
    panel = dynamic_cast<TestLightPanel*>(manager_.FindControl("LightControlItem"));
    voice = dynamic_cast<CVoice6533ControlUI*>(manager_.FindControl("Voice6533ControlItem"));
    magic = dynamic_cast<CMagicControlUI*>(manager_.FindControl("MagicControlItem"));
    if constexpr (kHeadset) {
      ASSERT_NE(voice, nullptr);
      ASSERT_NE(magic, nullptr);
    }
    ASSERT_NE(page, nullptr);
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;
    timeouts.cableMs = 50;
    timeouts.quietCableMs = 50;
    page->commandTransport.SetTimeouts(timeouts);
    CQuillmarUSBDevice::PageSetup setup;
    setup.pageXml =
        kHeadset ? "XML/DeviceXml/hs6533device.xml" : "XML/DeviceXml/mousepaddevice.xml";
    setup.ledCount = kHeadset ? 13 : 15;
    setup.kindIndex = kHeadset ? 3 : 2;
    setup.profileName = "p1";
    setup.kindName = kHeadset ? "HD" : "MousePad";
    setup.lightConfigName = "ovrin_light";
    setup.lightListIndex = kHeadset ? 3 : 2;
    setup.matchEntry.deviceType = kHeadset ? DEVTYPE_HEADSET : DEVTYPE_MOUSEPAD;
    page->SetUpPage(setup);
  }
  void TearDown() override {
    page->Thread().StopLightThread();
    page->commandTransport.CloseInterfaces();
    device_.reset();
    platform::hid::SetCurrentHidBus(previousBus_);
    platform::audiochip::SetAudioChipLibrary(previousChip_);
    ResetAudioDevices();
  }

  void Open() {
    CHidTransport& transport = page->commandTransport;
    ASSERT_TRUE(transport.cableInterface.OpenHidDevice(device_->CablePaths().back(), true, true,
                                                       true, false));
    transport.SetOpen(1);
  }
  std::vector<uint8_t> Commands() const { return device_->Commands(); }
  // (length, offset) of every parameter read.
  std::vector<std::pair<int, int>> Reads() const {
    std::vector<std::pair<int, int>> reads;
    for (const sim::SimRequest& r : device_->Requests()) {
      if (r.command == HID_CMD_READ_PARAMETER_BLOCK) reads.emplace_back(r.length, r.offset);
    }
    return reads;
  }
  void ChangeLighting() {
    LightInfo info;
    info.SelectItem = 2;
    info.Light = 4;
    info.Speed = 1;
    info.Red = 255;
    page->SetLightInfo(info);
    page->SaveProfile();
    page->ApplyProfile();
  }

  Page* page = nullptr;
  TestLightPanel* panel = nullptr;
  CVoice6533ControlUI* voice = nullptr;  // headset only
  CMagicControlUI* magic = nullptr;      // headset only
  bool MicInChecked() {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(voice->FindSubControl("6533_MicIn_option"));
    return option != nullptr && option->IsSelected();
  }
  sim::SimAudioChip chip;

 protected:
  // The library the headset's sound settings go to: the simulated chip.
  virtual platform::audiochip::AudioChipLibrary& Chip() { return chip; }

  platform::FakeClock clock_;
  platform::Clock* previousClock_ = platform::SetCurrentClock(&clock_);  // undone by ~FakeClock
  testsupport::TempFolder home_;
  testsupport::DataHomeScope dataHome_{home_.str()};
  platform::hid::SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  platform::audiochip::AudioChipLibrary* previousChip_ = nullptr;
  std::unique_ptr<sim::SimLightingDevice> device_;
  Callback callback_;
  DuiLib::CPaintManagerUI manager_;
  DuiLib::CControlUI* root_ = nullptr;
};

using PadPageTest = LightingPageTest<TestPad>;
using HeadsetPageTest = LightingPageTest<TestHeadset>;

}  // namespace lightingtest
