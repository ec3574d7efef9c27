#include "device/CQuillmarUSBDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CMpDevicePowerUI.h"
#include "device/RegisterDevicePages.h"
#include "device/tables/DeviceTypes.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/layout/CTabLayoutUI.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimKeyDevice.h"
#include "tests/device/DevicePageSupport.h"
#include "tests/support/DataHomeScope.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using devicetest::LightPanel;
using devicetest::PageTree;
using devicetest::TestDevice;
using DuiLib::CDeviceKeyButtonUI;
using DuiLib::CTabLayoutUI;

TEST(DeviceBase, VirtualOperationsOfTheBaseAnswerNeutrally) {
  TestDevice device;
  CQuillmarUSBDevice& base = device;
  const int levels[25] = {};
  struct Row {
    const char* name;
    std::function<int()> call;
    int expected;
  };
  const Row rows[] = {
      {"ApplyProfile", [&] { return base.ApplyProfile(); }, 0},
      {"CheckWirelessLink", [&] { return base.CheckWirelessLink(); }, 1},
      {"LoadProfile", [&] { return base.LoadProfile(); }, 0},
      {"ReservedQuery", [&] { return base.ReservedQuery(); }, 0},
      {"GetMacroList size", [&] { return static_cast<int>(base.GetMacroList().size()); }, 0},
      {"WriteKeyTable", [&] { return base.WriteKeyTable(0, {}); }, 0},
      {"WriteStoredKeyTable", [&] { return base.WriteStoredKeyTable(0); }, 0},
      {"WriteStoredSecondKeyTable", [&] { return base.WriteStoredSecondKeyTable(0); }, 0},
      {"WriteSecondKeyTable", [&] { return base.WriteSecondKeyTable(0, {}); }, 0},
      {"WriteMacros",
       [&] {
         return base.WriteMacros({0, 1, 2});
       },
       0},
      {"WriteParameters", [&] { return base.WriteParameters(0, 0, 1, 1920, 1080); }, 0},
      {"GetFunctionTab", [&] { return base.GetFunctionTab(); }, 1},
      {"GetProfilePath empty", [&] { return base.GetProfilePath().IsEmpty() ? 1 : 0; }, 1},
      {"GetLightListIndex", [&] { return base.GetLightListIndex(); }, 0},
      {"SetLightListIndex stores",
       [&] {
         base.SetLightListIndex(3);
         return base.GetLightListIndex();
       },
       3},
      {"SelectKey stores",
       [&] {
         base.SelectKey(17);
         return device.SelectedKey();
       },
       17},
      {"SelectSecondLayerKey stores",
       [&] {
         base.SelectSecondLayerKey(4);
         return device.SelectedSecondKey();
       },
       4},
      {"SetLightInfo stores",
       [&] {
         LightInfo info;
         info.SelectItem = 5;
         info.OldLedmode = 0xAB;  // the last byte comes back unchanged
         base.SetLightInfo(info);
         return base.GetLightInfo().SelectItem * 1000 + base.GetLightInfo().OldLedmode;
       },
       5 * 1000 + 0xAB},
      {"empty operations change nothing",
       [&] {
         base.OnDeviceConnected();
         base.ResyncFromDevice();
         base.OnDeviceTimer1003();
         base.OnDeviceTimer1004();
         base.ReadDeviceStatus();
         base.ReservedHook1();
         base.ReservedHook2();
         base.ClearMissingMacroKeys();
         base.LoadDefaultProfile();
         base.LoadPanelLists();
         base.UpdateProfilePaths();
         base.SaveProfile();
         base.SetMusicLevels(levels, 500);
         base.SetMusicBands(levels, 6);
         base.SetReservedMap({{1, 2}});
         return device.refreshes;
       },
       0},
  };
  for (const Row& row : rows) EXPECT_EQ(row.call(), row.expected) << row.name;
}

TEST(DeviceBase, GeneratorsRunOnTheInstalledEngineOnly) {
  TestDevice device;
  device.SetLedCount(3);
  LightInfo info;
  info.Light = 4;
  info.Red = 255;
  device.SetLightInfo(info);
  device.StepStaticColor();  // no engine: the frame stays dark
  EXPECT_EQ(device.GetLedColor(0), 0u);

  device.InstallLightEngine();
  device.SetLightInfo(info);
  device.Engine()->RefreshLightInfo();
  device.StepStaticColor();
  EXPECT_EQ(device.GetLedColor(2), PackLedColor({255, 0, 0, 255}));
  device.StepAllOff();
  EXPECT_EQ(device.GetLedColor(2), 0u);
}

TEST(DeviceBase, StartsClosedWithTheDesignedStartValues) {
  TestDevice device;
  EXPECT_STREQ(device.GetClass(), "QuillmarUSBDevice");
  EXPECT_EQ(device.GetInterface("HorizontalLayout"), static_cast<void*>(&device));
  EXPECT_FALSE(device.commandTransport.IsOpen());
  EXPECT_FALSE(device.notifyTransport.IsOpen());
  EXPECT_EQ(device.GetDeviceType(), 0);
  EXPECT_EQ(device.GetKindIndex(), -1);
  EXPECT_EQ(device.SelectedKey(), -1);
  EXPECT_EQ(device.SelectedSecondKey(), -1);
  EXPECT_EQ(device.GetFunctionTab(), 1);
  EXPECT_EQ(device.GetControlLightFlag(), 1);
  EXPECT_EQ(device.IsPointerOverWindow(), 1);
  EXPECT_EQ(device.GetHasPowerStatus(), 0);
  EXPECT_EQ(device.GetStatusPollPaused(), 0);
  EXPECT_EQ(device.GetLedCount(), 0);
  EXPECT_EQ(device.GetSelectPanel(), nullptr);
  EXPECT_EQ(device.GetDeviceOption(), nullptr);
  EXPECT_EQ(device.GetPowerControl(), nullptr);
  EXPECT_EQ(device.GetLightInfo().SelectItem, 0);
}

TEST(DeviceBase, RegisteredUnderItsClassNameForLayouts) {
  RegisterDevicePages();
  RegisterDevicePages();  // again: nothing changes
  DuiLib::CPaintManagerUI manager;
  DuiLib::CDialogBuilder builder;
  DuiLib::CControlUI* page =
      builder.Create(DuiLib::CDuiString("<Window><QuillmarUSBDevice name=\"p\"/></Window>"),
                     nullptr, nullptr, &manager);
  ASSERT_NE(page, nullptr);
  EXPECT_NE(dynamic_cast<CQuillmarUSBDevice*>(page), nullptr);
  delete page;
}

// Keys 0-9 and LEDs 0-14: KEY_3 in capitals, key_1 that is LED 4 as well, an
// LED whose number is the LED count, names without a number, a key beyond
// the keys, a button of another class and a second selection panel.
constexpr const char* kBindingPage = R"(<Window><TestDevice name="page">
  <SelectPanel name="panel">
    <DeviceKeyButton name="KEY_3"/>
    <DeviceKeyButton name="key_1" userdata="light_4"/>
    <DeviceKeyButton name="led15" userdata="light_15"/>
    <DeviceKeyButton name="key_" userdata="LIGHT_0"/>
    <DeviceKeyButton name="key_x" userdata="light_"/>
    <DeviceKeyButton name="key_12"/>
    <Button name="key_5"/>
    <HorizontalLayout><DeviceKeyButton name="key_6"/></HorizontalLayout>
  </SelectPanel>
  <SelectPanel name="second"><DeviceKeyButton name="key_2"/></SelectPanel>
</TestDevice></Window>)";

TEST(DevicePage, InitPageBindsKeysAndLedsOfTheFirstSelectionPanel) {
  PageTree tree(kBindingPage);
  TestDevice& device = *tree.device;
  device.SetPageXml("XML\\DeviceXml\\test.xml");
  device.SetKeyCount(10);
  device.SetLedCount(15);
  device.InitPage();

  EXPECT_EQ(device.GetSelectPanel(), tree.Find("panel"));
  auto* key3 = tree.Find<CDeviceKeyButtonUI>("KEY_3");
  auto* key1 = tree.Find<CDeviceKeyButtonUI>("key_1");
  auto* noNumber = tree.Find<CDeviceKeyButtonUI>("key_");
  std::vector<CDeviceKeyButtonUI*> keys(10, nullptr);
  keys[3] = key3;
  keys[1] = key1;
  EXPECT_EQ(device.KeyButtons(), keys);

  std::vector<CDeviceKeyButtonUI*> leds(15, nullptr);
  leds[4] = key1;
  leds[0] = noNumber;  // the name has no number, the user data has
  EXPECT_EQ(device.LightButtons(), leds);
  for (CDeviceKeyButtonUI* led : {key1, noNumber}) {
    EXPECT_TRUE(led->IsLightOn());
    EXPECT_EQ(led->GetLightColor(), 0xFFFFFFu);
    EXPECT_EQ(led->GetLightBrightness(), 255);
  }
  EXPECT_FALSE(tree.Find<CDeviceKeyButtonUI>("led15")->IsLightOn());
  EXPECT_FALSE(key3->IsLightOn());
}

TEST(DevicePage, PushLightFrameShowsEachLedOnItsButtonWhileControlLightIsOn) {
  PageTree tree(kBindingPage);
  TestDevice& device = *tree.device;
  device.SetPageXml("XML\\DeviceXml\\test.xml");
  device.SetKeyCount(10);
  device.SetLedCount(15);
  device.InitPage();
  auto* key1 = tree.Find<CDeviceKeyButtonUI>("key_1");  // LED 4
  device.SetLedColor(4, 0x8000FF00u);                   // green at level 128
  device.PushLightFrame();
  EXPECT_EQ(key1->GetLightColor(), 0x0000FF00u);
  EXPECT_EQ(key1->GetLightBrightness(), 128);
  device.SetControlLightFlag(0);
  device.SetLedColor(4, 0xFF0000FFu);
  device.PushLightFrame();
  EXPECT_EQ(key1->GetLightColor(), 0x0000FF00u);
}

TEST(DevicePage, InitPageWithoutLayoutLeavesNoKeysAndNoLeds) {
  PageTree tree(kBindingPage);
  TestDevice& device = *tree.device;
  device.SetKeyCount(10);
  device.SetLedCount(15);
  device.InitPage();  // no page layout
  EXPECT_EQ(device.GetLedCount(), 0);
  EXPECT_TRUE(device.KeyButtons().empty());
  EXPECT_TRUE(device.LightButtons().empty());
  EXPECT_EQ(device.GetLedColor(0), 0u);
  EXPECT_EQ(device.GetSelectPanel(), nullptr);
}

TEST(DevicePage, APageWithoutSelectionPanelAsDirectChildBindsNothing) {
  PageTree tree(R"(<Window><TestDevice name="page"><VerticalLayout>
    <SelectPanel name="nested"><DeviceKeyButton name="key_0" userdata="light_0"/></SelectPanel>
  </VerticalLayout></TestDevice></Window>)");
  tree.device->SetPageXml("x.xml");
  tree.device->SetKeyCount(2);
  tree.device->SetLedCount(2);
  tree.device->InitPage();
  EXPECT_EQ(tree.device->GetSelectPanel(), nullptr);
  EXPECT_EQ(tree.device->KeyButtons(), (std::vector<CDeviceKeyButtonUI*>(2, nullptr)));
}

TEST(DevicePage, LedCountClearsColoursAndEffectsEvenWhenUnchanged) {
  PageTree tree(kBindingPage);
  TestDevice& device = *tree.device;
  device.InstallLightEngine();
  device.SetPageXml("x.xml");
  device.SetKeyCount(10);
  device.SetLedCount(15);
  device.InitPage();
  // A per-key fixed red on LED 2, and a colour on LED 14.
  std::vector<LightListEntry> records(15);
  records[2].LEDREGMode = 1;
  records[2].LEDBrightness = 4;
  records[2].red = 255;
  records[2].present = 1;
  device.Engine()->SetKeyEffects(records);
  device.Engine()->ComposeKeyEffects();
  ASSERT_NE(device.GetLedColor(2), 0u);
  device.SetLedColor(14, 0x80FF0000u);

  device.SetLedCount(15);
  EXPECT_EQ(device.GetLedColor(14), 0u);
  EXPECT_EQ(device.GetLedColor(2), 0u);
  device.Engine()->ComposeKeyEffects();  // the record is gone too
  EXPECT_EQ(device.GetLedColor(2), 0u);
  EXPECT_NE(device.LightButtons()[4], nullptr);  // the same count keeps the buttons

  device.SetLedCount(20);
  EXPECT_EQ(device.GetLedCount(), 20);
  EXPECT_EQ(device.LightButtons().size(), 20u);
  EXPECT_EQ(device.LightButtons()[19], nullptr);
  device.SetLedColor(19, 0x01020304u);
  EXPECT_EQ(device.GetLedColor(19), 0x01020304u);

  // The same key count changes nothing: the bound keys stay.
  device.SetKeyCount(10);
  EXPECT_NE(device.KeyButtons()[3], nullptr);
  device.SetKeyCount(4);
  EXPECT_EQ(device.KeyButtons().size(), 4u);
}

TEST(DevicePage, LedColoursOutsideTheFrameAreIgnoredAndReadBlack) {
  TestDevice device;
  device.SetLedCount(15);
  device.SetLedColor(3, 0x11223344u);
  EXPECT_EQ(device.GetLedColor(3), 0x11223344u);
  for (int index : {-1, 15, 1000}) {
    device.SetLedColor(index, 0xFFFFFFFFu);
    EXPECT_EQ(device.GetLedColor(index), 0u) << index;
  }
}

TEST(DevicePage, MatchEntryGivesTypeAndRole) {
  TestDevice device;
  DeviceMatchEntry entry;
  entry.deviceType = DEVTYPE_MOUSE;
  entry.interfaceRole = IFROLE_SECONDARY;
  entry.productId = 0x7074;
  entry.devicePath = "hid#vid_320f&pid_7074";
  device.SetMatchEntry(entry);
  EXPECT_EQ(device.GetDeviceType(), DEVTYPE_MOUSE);
  EXPECT_EQ(device.GetInterfaceRole(), IFROLE_SECONDARY);
  EXPECT_TRUE(device.GetMatchEntry().Matches(entry));
  EXPECT_EQ(device.GetMatchEntry().devicePath, entry.devicePath);
}

TEST(DevicePage, PowerStripFollowsThePowerStatusAndPollPauseNeedsIt) {
  PageTree tree(R"(<Window><VerticalLayout><TestDevice name="page"/>
    <MpDevicePower name="strip"><HorizontalLayout name="device_power_Layout"/></MpDevicePower>
  </VerticalLayout></Window>)");
  TestDevice& device = *tree.device;
  auto* strip = tree.Find<DuiLib::CMpDevicePowerUI>("strip");
  ASSERT_NE(strip, nullptr);
  DuiLib::CControlUI* layout = tree.Find("device_power_Layout");

  device.SetHasPowerStatus(1);
  device.SetPowerControl(strip);
  EXPECT_TRUE(layout->IsVisible());
  device.SetHasPowerStatus(0);
  EXPECT_FALSE(layout->IsVisible());

  device.SetStatusPollPaused(1);  // the keyboard's case: no power status
  EXPECT_EQ(device.GetStatusPollPaused(), 0);
  device.SetHasPowerStatus(1);
  device.SetStatusPollPaused(1);
  EXPECT_EQ(device.GetStatusPollPaused(), 1);
  device.SetStatusPollPaused(0);
  EXPECT_EQ(device.GetStatusPollPaused(), 0);
}

TEST(DevicePage, FunctionTabsSelectTheDesignedPages) {
  constexpr const char* kTabs = R"(<Window><TestDevice name="page">
    <TabLayout name="device_function_switch">
      <Control/><Control/><Control/><Control/>
    </TabLayout>
    <TabLayout name="device_key_function_switch"><Control/><Control/><Control/></TabLayout>
  </TestDevice></Window>)";
  struct Row {
    int deviceType;
    int function;
    int page;
    int keyPage;  // after starting from key page 1
  };
  const Row rows[] = {
      {DEVTYPE_KEYBOARD, 1, 0, 0}, {DEVTYPE_KEYBOARD, 2, 0, 1}, {DEVTYPE_KEYBOARD, 6, 0, 1},
      {DEVTYPE_KEYBOARD, 3, 1, 1}, {DEVTYPE_KEYBOARD, 8, 1, 1}, {DEVTYPE_KEYBOARD, 4, 3, 1},
      {DEVTYPE_MOUSE, 4, 3, 1},    {DEVTYPE_MOUSEPAD, 4, 0, 2}, {DEVTYPE_HEADSET, 4, 0, 2},
      {DEVTYPE_KEYBOARD, 5, 2, 1}, {DEVTYPE_KEYBOARD, 7, 0, 2}, {DEVTYPE_KEYBOARD, 9, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "type " << row.deviceType << " function " << row.function);
    PageTree tree(kTabs);
    auto* pages = tree.Find<CTabLayoutUI>("device_function_switch");
    auto* keyPages = tree.Find<CTabLayoutUI>("device_key_function_switch");
    pages->SelectItem(1);
    keyPages->SelectItem(1);
    tree.device->SetDeviceType(row.deviceType, 0);
    tree.device->SelectFunctionTab(row.function);
    EXPECT_EQ(tree.device->GetFunctionTab(), row.function);
    EXPECT_EQ(pages->GetCurSel(), row.page);
    EXPECT_EQ(keyPages->GetCurSel(), row.keyPage);
  }
}

TEST(DevicePage, FunctionTabWithoutTheTabLayoutsOnlyStoresTheId) {
  PageTree tree(R"(<Window><TestDevice name="page">
    <TabLayout name="device_function_switch"><Control/><Control/></TabLayout>
  </TestDevice></Window>)");
  auto* pages = tree.Find<CTabLayoutUI>("device_function_switch");
  pages->SelectItem(1);
  tree.device->SelectFunctionTab(2);
  EXPECT_EQ(tree.device->GetFunctionTab(), 2);
  EXPECT_EQ(pages->GetCurSel(), 1);
}

TEST(DevicePage, MusicRecordGoesThroughTheLightingPanel) {
  TestDevice device;
  AudioLightInfo stored;
  stored.AudioMode = 2;
  device.SetAudioLightInfo(stored);  // no panel: kept only
  EXPECT_EQ(device.GetAudioLightInfo(1).AudioMode, 2);

  LightPanel panel;
  device.SetLightPanel(&panel);
  AudioLightInfo shown;
  shown.FgColorR = 200;
  device.SetAudioLightInfo(shown);
  EXPECT_EQ(panel.shown.FgColorR, 200);
  panel.shown.BkColorB = 9;  // the user changed the panel
  const AudioLightInfo read = device.GetAudioLightInfo(1);
  EXPECT_EQ(panel.lastFlag, 1);
  EXPECT_EQ(read.BkColorB, 9);
  EXPECT_EQ(read.FgColorR, 200);
}

TEST(DevicePage, NotificationsOfItsOwnControlsReachThePump) {
  PageTree tree(R"(<Window><VerticalLayout>
    <TestDevice name="page"><Button name="mine"/></TestDevice>
    <Button name="elsewhere"/>
  </VerticalLayout></Window>)");
  std::vector<std::string> handled;
  tree.device->AddNotifyHandler(
      "click", [&](DuiLib::TNotifyUI& msg) { handled.push_back(msg.pSender->GetName().str()); });
  testsupport::TraceCapture trace;
  for (const char* name : {"mine", "elsewhere"}) {
    DuiLib::TNotifyUI msg;
    msg.sType = "click";
    msg.pSender = tree.Find(name);
    tree.device->Notify(msg);
  }
  DuiLib::TNotifyUI orphan;  // no sender
  orphan.sType = "click";
  tree.device->Notify(orphan);
  EXPECT_EQ(handled, std::vector<std::string>{"mine"});
  EXPECT_EQ(trace.Count("测试成功   、n"), 1u);
}

TEST(DeviceFolders, DefaultProfileIsBesideTheExecutableKeepingTheKindsCase) {
  const std::pair<const char*, const char*> kinds[] = {
      {"mouse", "DefaultData/mouse.Json"},
      {"keyboard", "DefaultData/keyboard.Json"},
      {"MousePad", "DefaultData/MousePad.Json"},
      {"HD", "DefaultData/HD.Json"},
  };
  for (const auto& [kind, tail] : kinds) {
    TestDevice device;
    device.SetKindName(kind);
    const std::string folder = device.GetDefaultDataFolder().str();
    EXPECT_TRUE(folder.ends_with("/DefaultData/")) << folder;
    const std::string path = device.GetDefaultProfilePath().str();
    EXPECT_TRUE(path.ends_with(std::string("/") + tail)) << path;
  }
}

TEST(DeviceFolders, UserDataFolderOfTheHeadsetIsCreatedLevelByLevel) {
  testsupport::TempFolder temp;
  // A data home deeper than the designed 260-character buffer held.
  const std::string level(100, 'd');
  const std::string home = temp.str() + level + "/" + level + "/" + level;
  testsupport::DataHomeScope scope(home);
  TestDevice device;
  device.SetKindName("HD");
  const std::string folder = device.GetUserDataFolder().str();
  EXPECT_EQ(folder, home + "/TQ580/HD/");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(DeviceFolders, AnUnwritableDataHomeStillGivesThePathAndTraces) {
  testsupport::TempFolder temp;
  const std::string blocker = temp.str() + "file";
  temp.WriteFile("file", "not a folder");
  testsupport::DataHomeScope scope(blocker);
  testsupport::TraceCapture trace;
  TestDevice device;
  device.SetKindName("keyboard");
  EXPECT_EQ(device.GetUserDataFolder().str(), blocker + "/TQ580/keyboard/");
  EXPECT_TRUE(trace.Contains("cannot create folder"));
}

// A keyboard on the simulated bus for the control-light command.
class ControlLightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousBus_ = platform::hid::SetCurrentHidBus(&bus_);
    ASSERT_TRUE(keyboard_.Plug());
  }
  void TearDown() override {
    device_.commandTransport.CloseInterfaces();
    platform::hid::SetCurrentHidBus(previousBus_);
  }
  void OpenCommands() {
    ASSERT_TRUE(device_.commandTransport.cableInterface.OpenHidDevice(keyboard_.CablePaths().at(3),
                                                                      true, true, true, false));
    device_.commandTransport.open = 1;
    device_.commandTransport.SetLinkMode(1);
  }
  size_t ControlLightRequests() const {
    size_t count = 0;
    for (const sim::SimRequest& request : keyboard_.Requests()) count += request.command == 0x1C;
    return count;
  }

  platform::hid::SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  sim::SimKeyDevice keyboard_{bus_,
                              {.vendorId = 0x320F,
                               .productId = 0x505B,
                               .descriptor = &sim::kVendorInterfaceDescriptor,
                               .name = "keyboard"},
                              sim::SimKeyDevice::Kind::Keyboard};
  TestDevice device_;
};

TEST_F(ControlLightTest, KeyboardSendsTheCommandOnEveryNonzeroFlag) {
  device_.SetDeviceType(DEVTYPE_KEYBOARD, 0);
  device_.SetControlLightFlag(1);  // closed: nothing goes out
  EXPECT_EQ(ControlLightRequests(), 0u);
  OpenCommands();
  device_.SetControlLightFlag(1);
  device_.SetControlLightFlag(1);  // already 1: sent again
  device_.SetControlLightFlag(0);
  EXPECT_EQ(ControlLightRequests(), 2u);
  EXPECT_EQ(device_.GetControlLightFlag(), 0);
}

TEST_F(ControlLightTest, OtherKindsOnlyStoreTheFlag) {
  OpenCommands();
  for (int type : {DEVTYPE_MOUSE, DEVTYPE_MOUSEPAD, DEVTYPE_HEADSET}) {
    device_.SetDeviceType(type, 0);
    device_.SetControlLightFlag(0);
    device_.SetControlLightFlag(1);
    EXPECT_EQ(device_.GetControlLightFlag(), 1);
  }
  EXPECT_EQ(ControlLightRequests(), 0u);
}

}  // namespace
