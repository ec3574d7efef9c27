#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "controls/RegisterControls.h"
#include "device/ILightControl.h"
#include "device/headset/CQuillmarHS6533Device.h"
#include "device/headset/IVoicePanel.h"
#include "device/mousepad/CQuillmarMousePadDevice.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/clock/FakeClock.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "device/headset/AudioDeviceRecords.h"
#include "sim/SimAudioChip.h"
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

// The equaliser and microphone panel: sliders, options and the custom list.
class TestVoicePanel : public DuiLib::CControlUI, public IVoicePanel {
 public:
  void* GetInterface(const DuiLib::CDuiString& name) override {
    if (name == IVoicePanel::kInterfaceName) return static_cast<IVoicePanel*>(this);
    return CControlUI::GetInterface(name);
  }
  void SetDeviceType(int type) override { deviceType = type; }
  void SetMicInChecked(bool checked) override { micChecked = checked; }
  void SetMicInLevel(int level) override { micLevel = level; }
  int GetMicInLevel() override { return micLevel; }
  void SetMicMoniterChecked(bool checked) override { monitorChecked = checked; }
  void SetMicMoniterLevel(int level) override { monitorLevel = level; }
  int GetMicMoniterLevel() override { return monitorLevel; }
  void SelectEqPreset(int preset) override { this->preset = preset; }
  void EnableCustomEq(bool enable) override { customEnabled = enable; }
  void SetEqBandValue(int band, int gain) override { bands.at(static_cast<size_t>(band)) = gain; }
  int GetEqBandValue(int band) override { return bands.at(static_cast<size_t>(band)); }
  void RemoveAllCustomEq() override { rows.clear(); }
  void AddCustomEq(const DuiLib::CDuiString& name) override { rows.push_back(name); }
  void RemoveCustomEqAt(int index) override { rows.erase(rows.begin() + index); }
  int GetCustomEqCount() override { return static_cast<int>(rows.size()); }
  DuiLib::CDuiString GetCustomEqText(int index) override { return rows.at(static_cast<size_t>(index)); }
  void SelectCustomEq(int index) override {
    selected = index;
    nameEdit = "";
  }
  int GetSelectedCustomEq() override { return selected; }
  DuiLib::CDuiString GetCustomEqName() override { return nameEdit; }

  int deviceType = 0;
  bool micChecked = false;
  int micLevel = 0;
  bool monitorChecked = false;
  int monitorLevel = 0;
  int preset = 0;
  bool customEnabled = false;
  std::array<int, 10> bands{};
  std::vector<DuiLib::CDuiString> rows;
  int selected = -1;
  DuiLib::CDuiString nameEdit;
};

class TestMagicPanel : public DuiLib::CControlUI, public IMagicPanel {
 public:
  void* GetInterface(const DuiLib::CDuiString& name) override {
    if (name == IMagicPanel::kInterfaceName) return static_cast<IMagicPanel*>(this);
    return CControlUI::GetInterface(name);
  }
  void SetDeviceType(int type) override { deviceType = type; }
  void SetMagicEnable(bool enable) override { enabled = enable; }
  bool IsMagicEnabled() override { return enabled; }
  void EnableMagicLayout(bool enable) override { layoutEnabled = enable; }
  void SelectMagicOption(int voice) override { option = voice; }

  int deviceType = 0;
  bool enabled = false;
  bool layoutEnabled = false;
  int option = 0;
};

class Callback : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    const std::string name = tag;
    if (name == "TestPad") return new TestPad;
    if (name == "TestHeadset") return new TestHeadset;
    if (name == "TestLightPanel") return new TestLightPanel;
    if (name == "TestVoicePanel") return new TestVoicePanel;
    if (name == "TestMagicPanel") return new TestMagicPanel;
    return DuiLib::CreateCustomControl(tag);
  }
};

inline std::string Markup(const char* tag, const char* container, int leds) {
  std::string markup = std::string("<Window><") + tag + " name=\"page\"><VerticalLayout><SelectPanel name=\"" +
                       container + "\">";
  for (int i = 0; i < leds; ++i) {
    markup += "<DeviceKeyButton name=\"light_" + std::to_string(i) + "\"/>";
  }
  markup += "</SelectPanel><TestLightPanel name=\"LightControlItem\"/>";
  if (std::string(tag) == "TestHeadset") {
    markup += "<TestVoicePanel name=\"Voice6533ControlItem\"/><TestMagicPanel name=\"MagicControlItem\"/>";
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
    voice = dynamic_cast<TestVoicePanel*>(manager_.FindControl("Voice6533ControlItem"));
    magic = dynamic_cast<TestMagicPanel*>(manager_.FindControl("MagicControlItem"));
    ASSERT_NE(page, nullptr);
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;
    timeouts.cableMs = 50;
    timeouts.quietCableMs = 50;
    page->commandTransport.SetTimeouts(timeouts);
    CQuillmarUSBDevice::PageSetup setup;
    setup.pageXml = kHeadset ? "XML/DeviceXml/hs6533device.xml" : "XML/DeviceXml/mousepaddevice.xml";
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
  TestVoicePanel* voice = nullptr;  // headset only
  TestMagicPanel* magic = nullptr;  // headset only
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
