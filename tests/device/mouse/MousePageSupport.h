#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "controls/CDeviceKeyButtonUI.h"
#include "controls/RegisterControls.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceTypes.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/clock/FakeClock.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimMouse.h"
#include "storage/JsonFileHelper.h"
#include "tests/support/DataHomeScope.h"
#include "tests/support/TempFolder.h"

namespace mousetest {

// The mouse with its protected state in view.
class TestMouse : public CQuillmarMouseDevice {
 public:
  const MouseParameterBlock& RawBlock() const { return rawBlock; }
  const MouseParameterState& State() const { return parameterState; }
  const KeyPositionMap& PositionMap() const { return keyPositionMap; }
  const std::vector<int>& ModeCodes() const { return modeCodeTable; }
  std::vector<KeyListEntry>& KeyList() { return keyList; }
  CMouseProfiledata& Profile() { return profileData; }
  LightThread& Thread() { return *lightThread; }
  DuiLib::CDeviceKeyButtonUI* Key(int i) { return keyButtons.at(static_cast<size_t>(i)); }
  const std::vector<DuiLib::CDeviceKeyButtonUI*>& LogoLeds() const { return logoLedButtons; }
  DuiLib::CDeviceKeyButtonUI* Logo() const { return logoControl; }

  void RefreshPage() override {
    refreshThreads.push_back(std::this_thread::get_id());
    CQuillmarMouseDevice::RefreshPage();
  }
  std::vector<std::thread::id> refreshThreads;
};

class Callback : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    if (std::string(tag) == "TestMouse") return new TestMouse;
    return DuiLib::CreateCustomControl(tag);
  }
};

// The page's controls the mouse reads and sets, in the skin's arrangement.
inline std::string MouseMarkup() {
  std::string markup = R"(<Window><TestMouse name="page"><VerticalLayout>
    <HorizontalLayout name="mouse_option_layout">)";
  for (int i = 0; i < 3; ++i) {
    markup +=
        "<Option name=\"mouse_device_seting_option_" + std::to_string(i) + "\" group=\"tabs\"/>";
  }
  markup += R"(</HorizontalLayout><TabLayout name="mouse_device_seting_layout">
    <SelectPanel name="mouse_device_key_light">)";
  for (int i = 0; i < 11; ++i) {
    markup += "<DeviceKeyButton name=\"key_" + std::to_string(i) + "\"/>";
  }
  for (int i = 0; i < 15; ++i) {
    markup += "<DeviceKeyButton name=\"light_" + std::to_string(i) + "\"/>";
  }
  markup += R"(<DeviceKeyButton name="mouse_logo_btn" tooltip="logo"/></SelectPanel>
    <SelectPanel name="mouse_logo_key_light">)";
  for (int i = 0; i < 4; ++i) {
    markup += "<DeviceKeyButton name=\"light_0_" + std::to_string(i) + "\"/>";
  }
  markup += "</SelectPanel><HorizontalLayout/></TabLayout>";
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i);
    markup += "<CheckBox name=\"DPI_enable_check_" + n +
              "\"/><HorizontalLayout name=\"DPI_layout_" + n +
              "\"><Option name=\"DPI_select_check_" + n +
              "\" group=\"stage\"/><Slider name=\"DPI_slider_" + n +
              "\" min=\"0\" max=\"100\"/><Edit name=\"DPI_edit_" + n +
              "\"/><Button name=\"DPI_color_option_" + n + "\"/></HorizontalLayout>";
    markup += "<Option name=\"polling_rate_option_" + n + "\" group=\"rate\"/>";
  }
  markup += R"(<Slider name="pointer_speed_slider" min="1" max="20" value="10"/>
    <CheckBox name="pointer_precision_check"/><CheckBox name="scrolls_page_check"/>
    <Slider name="scroll_speed_slider" min="1" max="100" value="3"/>
    <Slider name="double_click_slider" min="1" max="900" value="500"/>
    <List name="device_setkeyinfo_list"/>
    <Label name="device_tishi_info"/>
    <Label name="text_test" visible="false" resourcetext="true"/>
    </VerticalLayout></TestMouse></Window>)";
  return markup;
}

// The mouse simulator (cable and receiver), the page built from markup and
// set up as the shell does, a private data home and the fake clock.
class MousePageTest : public ::testing::Test {
 public:
  void SetUp() override {
    previousBus_ = platform::hid::SetCurrentHidBus(&bus_);
    mouse_ = std::make_unique<sim::SimMouse>(
        bus_, sim::SimDevice::Identity{0x320F, 0x7074, 0x221D, 0x0100, 1,
                                       &sim::kVendorInterfaceDescriptor, false, "mouse"});
    ASSERT_TRUE(mouse_->Plug());
    DuiLib::RegisterCustomControls();
    DuiLib::CDialogBuilder builder;
    root_ = builder.Create(DuiLib::CDuiString(MouseMarkup()), nullptr, &callback_, &manager_);
    ASSERT_NE(root_, nullptr);
    manager_.AttachDialog(root_);
    page = dynamic_cast<TestMouse*>(manager_.FindControl("page"));
    ASSERT_NE(page, nullptr);
    CHidTransport::Timeouts timeouts;
    timeouts.endSessionPauseMs = 0;
    page->commandTransport.SetTimeouts(timeouts);
    CQuillmarUSBDevice::PageSetup setup;
    setup.pageXml = "XML/DeviceXml/mousedevice.xml";
    setup.keyCount = 11;
    setup.ledCount = 15;
    setup.kindIndex = 0;
    setup.hasPowerStatus = 1;
    setup.logoLedIndex = -1;
    setup.profileName = "p1";
    setup.kindName = "mouse";
    setup.lightListIndex = 1;
    setup.lightConfigName = "ovrin_light";
    setup.matchEntry.deviceType = DEVTYPE_MOUSE;
    page->SetUpPage(setup);
  }
  void TearDown() override {
    page->Thread().StopLightThread();
    page->commandTransport.CloseInterfaces();
    mouse_.reset();
    platform::hid::SetCurrentHidBus(previousBus_);
  }

  void Open(int link) {
    CHidTransport& transport = page->commandTransport;
    transport.CloseInterfaces();
    CHidDevice& side = link == 2 ? transport.receiverInterface : transport.cableInterface;
    auto paths = link == 2 ? mouse_->ReceiverPaths() : mouse_->CablePaths();
    ASSERT_TRUE(side.OpenHidDevice(paths.at(3), true, true, true, false));
    transport.SetLinkMode(link);
    transport.SetOpen(1);
  }

  std::string ProfilePath() const { return home_.str() + "TQ580/mouse/p1.Json"; }
  Json::Value SavedEntry() const {
    return JsonFileHelper::ReadJsonFile(ProfilePath())["Device"][0];
  }
  // Writes the user's profile p1 with this device entry.
  void WriteProfile(const Json::Value& entry) const {
    std::filesystem::create_directories(home_.str() + "TQ580/mouse");
    Json::Value document(Json::objectValue);
    document["profilename"] = "p1";
    document["profileUUID"] = "p1";
    document["Device"].append(entry);
    ASSERT_EQ(JsonFileHelper::WriteStyledJsonFile(document, ProfilePath()), 0);
  }
  std::vector<uint8_t> Commands() const { return mouse_->Commands(); }
  template <typename T = DuiLib::CControlUI>
  T* Find(const std::string& name) {
    return dynamic_cast<T*>(manager_.FindControl(name.c_str()));
  }

  TestMouse* page = nullptr;

 protected:
  platform::FakeClock clock_;
  platform::Clock* previousClock_ = platform::SetCurrentClock(&clock_);  // undone by ~FakeClock
  testsupport::TempFolder home_;
  testsupport::DataHomeScope dataHome_{home_.str()};
  platform::hid::SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  std::unique_ptr<sim::SimMouse> mouse_;
  Callback callback_;
  DuiLib::CPaintManagerUI manager_;
  DuiLib::CControlUI* root_ = nullptr;
};

}  // namespace mousetest
