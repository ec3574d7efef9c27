#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/CDeviceKeyButtonUI.h"
#include "controls/RegisterControls.h"
#include "device/ILightControl.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/clock/FakeClock.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimKeyboard.h"
#include "storage/JsonFileHelper.h"
#include "tests/device/TestLightPanel.h"
#include "tests/support/DataHomeScope.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TempFolder.h"

namespace keyboardtest {

// The keyboard with its protected state in view.
class TestKeyboard : public CQuillmarKeyboardDevice {
 public:
  const std::vector<int>& LedMap() const { return keyLedMap; }
  const KeyPositionMap& PositionMap() const { return keyPositionMap; }
  const KeyboardParameterBlock& RawBlock() const { return rawBlock; }
  const KeyboardParameterState& State() const { return parameterState; }
  const std::vector<KeyListEntry>& KeyList() const { return keyList; }
  const std::vector<int>& ModeCodes() const { return modeCodeTable; }
  const std::vector<DuiLib::CDuiString>& MacroNames() const { return macroNameList; }
  const std::vector<DuiLib::CDuiString>& CustomLightNames() const { return customLightNameList; }
  LedFrame& Leds() { return ledColors; }
  LightThread& Thread() { return *lightThread; }
  CKeyboardProfiledata& Profile() { return profileData; }
  DuiLib::CDeviceKeyButtonUI* Key(int i) { return keyButtons.at(static_cast<size_t>(i)); }

  void SetUpMode(uint8_t mode, bool readFromDevice) override {
    setUps.push_back(mode);
    CQuillmarKeyboardDevice::SetUpMode(mode, readFromDevice);
  }
  std::vector<uint8_t> setUps;  // modes whose start-up ran, in order
};

using devicetest::TestLightPanel;

class Callback : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    const std::string name = tag;
    if (name == "TestKeyboard") return new TestKeyboard;
    if (name == "TestLightPanel") return new TestLightPanel;
    return DuiLib::CreateCustomControl(tag);
  }
};

// Key buttons 0-129 (four beyond the key list), the system page's controls
// and the hidden language label.
inline std::string KeyboardMarkup() {
  std::string markup = R"(<Window><TestKeyboard name="page"><VerticalLayout>
    <SelectPanel name="keyboard_device_key_light">)";
  for (int i = 0; i < 130; ++i) {
    markup += "<DeviceKeyButton name=\"key_" + std::to_string(i) + "\" userdata=\"light_" +
              std::to_string(i) + "\"/>";
  }
  markup += "</SelectPanel><TestLightPanel name=\"LightControlItem\"/>";
  for (int i = 0; i < 4; ++i) {
    markup += "<Option name=\"polling_rate_option_" + std::to_string(i) + "\" group=\"rate\"/>";
    markup += "<Option name=\"repeat_delay_check_" + std::to_string(i) + "\" group=\"delay\"/>";
  }
  markup += R"(<CheckBox name="winlockflag_option"/><CheckBox name="wflag_option"/>
    <CheckBox name="6flag_option"/><Slider name="repeat_rate_slider" min="0" max="31"/>
    <Label name="repeat_delay_time_label1"/><RichEdit name="repeat_input_richedit"/>
    <Label name="text_test" visible="false" resourcetext="true"/>
    </VerticalLayout></TestKeyboard></Window>)";
  return markup;
}

// The keyboard simulator (cable and receiver), the page built from markup
// and set up as the shell does, a private data home and the fake clock.
class KeyboardPageTest : public ::testing::Test {
 public:
  void SetUp() override {
    previousBus_ = platform::hid::SetCurrentHidBus(&bus_);
    keyboard_ = std::make_unique<sim::SimKeyboard>(
        bus_, sim::SimDevice::Identity{0x320F, 0x505B, 0x50EC, 0x0100, 1,
                                       &sim::kVendorInterfaceDescriptor, false, "keyboard"});
    ASSERT_TRUE(keyboard_->Plug());
    DuiLib::RegisterCustomControls();
    DuiLib::CDialogBuilder builder;
    root_ = builder.Create(DuiLib::CDuiString(KeyboardMarkup()), nullptr, &callback_, &manager_);
    ASSERT_NE(root_, nullptr);
    manager_.AttachDialog(root_);
    page = dynamic_cast<TestKeyboard*>(manager_.FindControl("page"));
    panel = dynamic_cast<TestLightPanel*>(manager_.FindControl("LightControlItem"));
    ASSERT_NE(page, nullptr);
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;
    page->commandTransport.SetTimeouts(timeouts);
    CQuillmarUSBDevice::PageSetup setup;
    setup.pageXml = "XML/DeviceXml/keyboarddevice.xml";
    setup.keyCount = 170;
    setup.ledCount = 170;
    setup.kindIndex = 3;
    setup.profileName = "p1";
    setup.kindName = "keyboard";
    setup.lightConfigName = "ovrin_light";
    setup.matchEntry.deviceType = DEVTYPE_KEYBOARD;
    page->SetUpPage(setup);
  }
  void TearDown() override {
    page->Thread().StopLightThread();
    page->commandTransport.CloseInterfaces();
    keyboard_.reset();
    platform::hid::SetCurrentHidBus(previousBus_);
  }

  void Open(int link) {
    CHidTransport& transport = page->commandTransport;
    transport.CloseInterfaces();
    CHidDevice& side = link == 2 ? transport.receiverInterface : transport.cableInterface;
    auto paths = link == 2 ? keyboard_->ReceiverPaths() : keyboard_->CablePaths();
    ASSERT_TRUE(side.OpenHidDevice(paths.at(3), true, true, true, false));
    transport.SetLinkMode(link);
    transport.SetOpen(1);
  }

  // Profile p's block on the device, current profile p. Profile 0's block
  // starts with the current-profile byte itself.
  void PutBlock(uint8_t profile, std::vector<uint8_t> block) {
    if (profile == 0) block[0] = 0;
    keyboard_->SetMemory(static_cast<uint16_t>(profile * 33), block);
    keyboard_->SetMemory(0, std::vector<uint8_t>{profile});
  }
  static std::vector<uint8_t> Block(uint8_t mode, uint8_t speed = 2, uint8_t group = 0) {
    std::vector<uint8_t> block(34);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(100 + i);
    block[1] = mode;
    block[2] = 3;
    block[3] = speed;
    block[4] = 1;
    block[5] = 0;
    block[18] = 2;
    block[19] = 1;
    block[20] = 0;
    block[21] = 1;
    block[25] = group;
    return block;
  }

  std::string ProfilePath() const { return home_.str() + "TQ580/keyboard/p1.Json"; }
  Json::Value SavedEntry() const {
    return JsonFileHelper::ReadJsonFile(ProfilePath())["Device"][0];
  }
  size_t Count(uint8_t command) const {
    size_t n = 0;
    for (const sim::SimRequest& r : keyboard_->Requests()) n += r.command == command;
    return n;
  }
  std::vector<uint8_t> ColourAt(int group, int slot) const {
    return keyboard_->ColourMemory(static_cast<uint32_t>(group * 512 + 3 * slot), 3);
  }

  TestKeyboard* page = nullptr;
  TestLightPanel* panel = nullptr;

 protected:
  testsupport::FakeClockScope clock_;
  testsupport::TempFolder home_;
  testsupport::DataHomeScope dataHome_{home_.str()};
  platform::hid::SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  std::unique_ptr<sim::SimKeyboard> keyboard_;
  Callback callback_;
  DuiLib::CPaintManagerUI manager_;
  DuiLib::CControlUI* root_ = nullptr;
};

}  // namespace keyboardtest
