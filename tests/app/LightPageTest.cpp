// The lighting page actions on an offscreen main window with the four
// simulated devices: each action reaches the profile file and the device's
// parameter block once, and the same-effect button carries one device's
// effect to every connected device.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "LightPageSupport.h"
#include "app/light_sync/LightSyncState.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/RegisterDevicePages.h"
#include "device/keyboard/KeyboardParameterBlock.h"
#include "device/tables/DeviceKindTable.h"
#include "dui/control/CComboUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "messages/AppMessages.h"
#include "panels/CLightControlUI.h"
#include "panels/RegisterPanels.h"
#include "sim/SimDevice.h"
#include "sim/SimulatedDevices.h"

using namespace apptest;
using sim::SimulatedKind;

namespace {

TEST_F(LightPageTest, EachKeyboardSettingIsStoredAndSentOnceAndEndsSynchronisation) {
  const uint8_t code3 = KeyboardCodeOf(3);
  struct Case {
    const char* name;
    std::function<void(CLightControlUI&)> userSets;
    std::function<void(CMainWnd&)> handler;
    const char* key;
    int value;
    int blockByte;
    int blockValue;
  } cases[] = {
      {"mode", [](CLightControlUI& p) { p.SelectMode(3); },
       [](CMainWnd& w) { w.OnLightModeSelected(); }, "SelectItem", 3, KBP_MODE, code3},
      {"brightness", [](CLightControlUI& p) { p.SetBrightness(2); },
       [](CMainWnd& w) { w.OnLightBrightnessChanged(); }, "Light", 2, KBP_BRIGHTNESS, 2},
      {"speed", [](CLightControlUI& p) { p.SetSpeed(1); },
       [](CMainWnd& w) { w.OnLightSpeedChanged(); }, "Speed", 1, KBP_SPEED, 4 - 1},
      {"direction left", [](CLightControlUI&) {},
       [](CMainWnd& w) { w.OnLightDirectionChanged(1); }, "Fx", 1, KBP_DIRECTION, 1},
      {"multicolour", [](CLightControlUI& p) { p.SetMultiColor(1); },
       [](CMainWnd& w) { w.OnLightColorfulChanged(); }, "MultiColor", 1, KBP_COLOURFUL, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(DEVKIND_KEYBOARD, [](LightInfo& info) {
      info.SelectItem = 1, info.Light = 4, info.Speed = 2, info.Fx = 0, info.MultiColor = 0;
    });
    SyncFlag(DEVKIND_KEYBOARD) = 1;
    c.userSets(*Panel(DEVKIND_KEYBOARD));
    c.handler(*window);
    platform::ProcessPendingMessages();
    EXPECT_TRUE(ProfileHas(DEVKIND_KEYBOARD, c.key, c.value)) << ProfileText(DEVKIND_KEYBOARD);
    EXPECT_EQ(Commands(DEVKIND_KEYBOARD), kOneBlock);
    EXPECT_EQ(KeyboardByte(c.blockByte), c.blockValue);
    EXPECT_EQ(SyncFlag(DEVKIND_KEYBOARD), 0);
  }
  EXPECT_FALSE(trace.Contains("failed ("));
}

TEST_F(LightPageTest, ColourEditsPalettePresetsAndMulticolour) {
  CLightControlUI& panel = *Panel(DEVKIND_KEYBOARD);
  struct Edit {
    const char* typed;
    const char* shown;
    int value;
  };
  for (const Edit& e : {Edit{"300", "255", 255}, Edit{"", "0", 0}, Edit{"-7", "0", 0},
                        Edit{"12ab", "12", 12}, Edit{"99999999999", "255", 255}}) {
    SCOPED_TRACE(e.typed);
    Show(DEVKIND_KEYBOARD, [](LightInfo& info) { info.SelectItem = 1, info.MultiColor = 1; });
    panel.SetRedText(e.typed);
    window->OnLightRedEdited();
    EXPECT_EQ(panel.GetRedText(), e.shown);
    EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetLightInfo().Red, e.value);
    EXPECT_EQ(KeyboardByte(KBP_RED), e.value);
    EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetLightInfo().MultiColor, 0);
    EXPECT_EQ(panel.GetMultiColor(), 0);
    EXPECT_EQ(panel.GetPaletteColor() >> 16 & 0xFF, static_cast<DWORD>(e.value));
    EXPECT_EQ(Commands(DEVKIND_KEYBOARD), kOneBlock);
  }
  panel.SetGreenText("");
  window->OnLightGreenEdited();
  EXPECT_EQ(panel.GetGreenText(), "0");
  EXPECT_EQ(KeyboardByte(KBP_GREEN), 0);

  // A preset keeps synchronisation; the palette ends it.
  Show(DEVKIND_KEYBOARD, [](LightInfo& info) { info.MultiColor = 1; });
  SyncFlag(DEVKIND_KEYBOARD) = 1;
  window->OnColorPresetClicked(5);  // 0xFF0000FF
  EXPECT_EQ(SyncFlag(DEVKIND_KEYBOARD), 1);
  EXPECT_EQ(KeyboardByte(KBP_BLUE), 255);
  EXPECT_EQ(KeyboardByte(KBP_RED), 0);
  EXPECT_EQ(KeyboardByte(KBP_COLOURFUL), 0);
  EXPECT_EQ(panel.GetBlueText(), "255");
  EXPECT_EQ(panel.GetPaletteColor(), 0xFF0000FFu);
  EXPECT_EQ(Commands(DEVKIND_KEYBOARD), kOneBlock);

  ClearRequests();
  panel.SetPaletteColor(0xFF102030);
  window->OnLightPaletteColorChanged();
  EXPECT_EQ(SyncFlag(DEVKIND_KEYBOARD), 0);
  EXPECT_EQ(KeyboardByte(KBP_RED), 0x10);
  EXPECT_EQ(KeyboardByte(KBP_GREEN), 0x20);
  EXPECT_EQ(panel.GetGreenText(), "32");
  EXPECT_EQ(Commands(DEVKIND_KEYBOARD), kOneBlock);

  // A swatch the panel lacks gives no colour: nothing is stored or sent.
  ClearRequests();
  const std::string before = ProfileText(DEVKIND_KEYBOARD);
  window->OnColorPresetClicked(8);
  EXPECT_EQ(ProfileText(DEVKIND_KEYBOARD), before);
  EXPECT_TRUE(Commands(DEVKIND_KEYBOARD).empty());
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetLightInfo().Red, 0x10);
}

// The panel's own controls, used as a user does, through the window's routing:
// each action stores and sends once, and nothing the refresh does echoes back.
TEST_F(LightPageTest, UserActionsOnThePanelsControlsTakeTheWholeRoadOnce) {
  DuiLib::CPaintManagerUI& pm = window->GetPaintManager();
  pm.SetClientSize({1000, 640});
  pm.UpdateLayout();
  CLightControlUI& panel = *Panel(DEVKIND_KEYBOARD);
  const auto centre = [&](const char* name) {
    const DuiLib::RECT rc = panel.FindSubControl(name)->GetPos();
    return DuiLib::POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  };
  const auto click = [&](DuiLib::POINT at) {
    pm.InjectButtonDown(at);
    pm.InjectButtonUp(at);
  };
  const uint8_t code3 = KeyboardCodeOf(3);
  struct Case {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
  } cases[] = {
      {"mode item chosen",
       [&] {
         auto* combo = static_cast<DuiLib::CComboUI*>(
             panel.FindSubControl("light_combo_modeSelect")->GetInterface("Combo"));
         combo->SelectItem(3);  // as the drop-down's item does
       },
       [&] {
         EXPECT_TRUE(ProfileHas(DEVKIND_KEYBOARD, "SelectItem", 3));
         EXPECT_EQ(KeyboardByte(KBP_MODE), code3);
       }},
      {"brightness track clicked",
       [&] {
         const DuiLib::RECT rc = panel.FindSubControl("deng_light_slider")->GetPos();
         click({rc.left + 1, (rc.top + rc.bottom) / 2});
       },
       [&] { EXPECT_EQ(KeyboardByte(KBP_BRIGHTNESS), 0); }},
      {"palette picked",
       [&] {
         const DuiLib::RECT rc = panel.FindSubControl("deng_Color_Pallet")->GetPos();
         click({rc.left, rc.top});  // hue 0, full brightness: red
       },
       [&] {
         EXPECT_EQ(KeyboardByte(KBP_RED), 255);
         EXPECT_EQ(KeyboardByte(KBP_BLUE), 0);
         EXPECT_EQ(panel.GetRedText(), "255");
       }},
      {"preset clicked", [&] { click(centre("color_option_5")); },
       [&] { EXPECT_EQ(KeyboardByte(KBP_BLUE), 255); }},
      {"direction clicked", [&] { click(centre("deng_FXL_check")); },
       [&] { EXPECT_EQ(KeyboardByte(KBP_DIRECTION), 1); }},
      {"multicolour clicked", [&] { click(centre("deng_7color_check")); },
       [&] { EXPECT_EQ(KeyboardByte(KBP_COLOURFUL), 1); }},
      {"green typed and left",
       [&] {
         panel.FindSubControl("deng_edit_G")->SetFocus();
         panel.SetGreenText("300");
         pm.SetFocus(nullptr);
       },
       [&] {
         EXPECT_EQ(KeyboardByte(KBP_GREEN), 255);
         EXPECT_EQ(panel.GetGreenText(), "255");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(DEVKIND_KEYBOARD, [](LightInfo& info) {
      info.SelectItem = 1, info.Light = 4, info.Fx = 0, info.MultiColor = 0, info.Red = 1,
      info.Green = 2, info.Blue = 3;
    });
    pm.UpdateLayout();
    c.act();
    platform::ProcessPendingMessages();
    c.check();
    EXPECT_EQ(Commands(DEVKIND_KEYBOARD), kOneBlock);
  }
}

TEST_F(LightPageTest, KeyboardOnlyActionsAndNoSelectionDoNothing) {
  Select(DEVKIND_MOUSE);
  ClearRequests();
  const std::string mouseProfile = ProfileText(DEVKIND_MOUSE);
  const LightInfo mouseInfo = Page(DEVKIND_MOUSE)->GetLightInfo();
  window->OnZzccLightModeSelected();
  window->OnCustomLightModeSelected();
  window->OnCustomLightFillClicked(1);
  EXPECT_EQ(ProfileText(DEVKIND_MOUSE), mouseProfile);
  EXPECT_TRUE(Commands(DEVKIND_MOUSE).empty());
  EXPECT_EQ(Page(DEVKIND_MOUSE)->GetLightInfo().SelectItem, mouseInfo.SelectItem);

  // The mouse option pages only for a mouse.
  Select(DEVKIND_KEYBOARD);
  window->OnMouseSettingOptionSelected(1);
  window->OnMouseKeyLightSelectEnd(*std::make_unique<DuiLib::TNotifyUI>());
  EXPECT_TRUE(trace.Contains("no light file"));

  for (int position = 0; position < 4; ++position) window->Devices().ShowDeviceOption(position, false, false);
  ASSERT_EQ(window->GetSelectedDevice(), nullptr);
  ClearRequests();
  const std::string keyboardProfile = ProfileText(DEVKIND_KEYBOARD);
  window->OnLightModeSelected();
  window->OnLightBrightnessChanged();
  window->OnLightPaletteColorChanged();
  window->OnLightRedEdited();
  window->OnColorPresetClicked(1);
  window->OnSameLightModeClicked();
  EXPECT_EQ(ProfileText(DEVKIND_KEYBOARD), keyboardProfile);
  EXPECT_TRUE(Commands(DEVKIND_KEYBOARD).empty());
}

TEST_F(LightPageTest, ZzccAndCustomGroupReachTheBlockAndTheCustomGroupIsReloadedAfterIt) {
  CLightControlUI& panel = *Panel(DEVKIND_KEYBOARD);
  Show(DEVKIND_KEYBOARD, [](LightInfo& info) { info.SelectItem = 17, info.ZZCCLedMode = 0; });
  SyncFlag(DEVKIND_KEYBOARD) = 1;
  panel.SelectZZCCMode(2);
  window->OnZzccLightModeSelected();
  EXPECT_EQ(KeyboardByte(KBP_ZZCC_MODE), 2);
  EXPECT_EQ(SyncFlag(DEVKIND_KEYBOARD), 1);  // kept
  EXPECT_EQ(Commands(DEVKIND_KEYBOARD), kOneBlock);

  Show(DEVKIND_KEYBOARD, [](LightInfo& info) { info.SelectItem = 20, info.CustomGroup = 0; });
  panel.SelectCustomMode(2);
  window->OnCustomLightModeSelected();
  EXPECT_EQ(KeyboardByte(KBP_CUSTOM_GROUP), 2);
  EXPECT_TRUE(ProfileHas(DEVKIND_KEYBOARD, "CustomGroup", 2));
  const std::vector<uint8_t> commands = Commands(DEVKIND_KEYBOARD);
  // The block first (no profile apply sends the group's colours before it),
  // then the group's colours.
  ASSERT_GT(commands.size(), 3u);
  EXPECT_EQ(std::vector<uint8_t>(commands.begin(), commands.begin() + 3), kOneBlock);

  // No group chosen: nothing stored or sent.
  ClearRequests();
  panel.SelectCustomMode(-1);
  window->OnCustomLightModeSelected();
  EXPECT_TRUE(Commands(DEVKIND_KEYBOARD).empty());
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetLightInfo().CustomGroup, 2);
}

TEST_F(LightPageTest, SameEffectOnAllDevices) {
  // Keyboard mode 7 is no common effect: nothing anywhere.
  Show(DEVKIND_KEYBOARD, [](LightInfo& info) { info.SelectItem = 7; });
  const LightSyncState stateBefore = GetLightSyncState();
  window->OnSameLightModeClicked();
  for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD, DEVKIND_MOUSEPAD, DEVKIND_HEADSET}) {
    EXPECT_TRUE(Commands(kind).empty()) << kind;
    EXPECT_EQ(SyncFlag(kind), 0) << kind;
  }
  EXPECT_EQ(GetLightSyncState().mode, stateBefore.mode);

  // Keyboard mode 5 (breathing): every other kind in mode 2, synchronised.
  Show(DEVKIND_KEYBOARD, [](LightInfo& info) {
    info.SelectItem = 5, info.Light = 3, info.Speed = 1, info.Red = 9, info.Green = 8,
    info.Blue = 7;
  });
  window->OnSameLightModeClicked();
  const LightSyncState state = GetLightSyncState();
  EXPECT_EQ(state.mode, SAME_MODE_BREATHING);
  EXPECT_EQ(state.brightness, 3);
  EXPECT_EQ(state.red, 9);
  EXPECT_EQ(state.blue, 7);
  for (int kind : {DEVKIND_MOUSE, DEVKIND_MOUSEPAD, DEVKIND_HEADSET}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Page(kind)->GetLightInfo().SelectItem, 2);
    EXPECT_EQ(Page(kind)->GetLightInfo().Red, 9);
    EXPECT_EQ(Panel(kind)->GetMode(), 2);
    EXPECT_EQ(SyncFlag(kind), 1);
    EXPECT_TRUE(ProfileHas(kind, "SelectItem", 2));
    EXPECT_TRUE(IsOneBlockWrite(Commands(kind))) << testing::PrintToString(Commands(kind));
  }
  EXPECT_EQ(Page(DEVKIND_KEYBOARD)->GetLightInfo().SelectItem, 5);
  EXPECT_EQ(SyncFlag(DEVKIND_KEYBOARD), 1);

  // From the pad: the keyboard's own bytes stay; a lost mouse is left alone.
  Show(DEVKIND_KEYBOARD, [](LightInfo& info) {
    info.CustomGroup = 3, info.ZZCCLedMode = 2, info.OldLedmode = 4;
  });
  Show(DEVKIND_MOUSEPAD, [](LightInfo& info) { info.SelectItem = 3, info.Green = 200; });
  const LightInfo mouseBefore = Page(DEVKIND_MOUSE)->GetLightInfo();
  Sim(DEVKIND_MOUSE)->Unplug();
  ASSERT_TRUE(PumpUntil([&] { return !Page(DEVKIND_MOUSE)->commandTransport.IsOpen(); }));
  Select(DEVKIND_MOUSEPAD);
  ClearRequests();
  window->OnSameLightModeClicked();
  const LightInfo keyboard = Page(DEVKIND_KEYBOARD)->GetLightInfo();
  EXPECT_EQ(keyboard.SelectItem, 6);  // static
  EXPECT_EQ(keyboard.Green, 200);
  EXPECT_EQ(keyboard.CustomGroup, 3);
  EXPECT_EQ(keyboard.ZZCCLedMode, 2);
  EXPECT_EQ(keyboard.OldLedmode, 4);
  EXPECT_EQ(KeyboardByte(KBP_CUSTOM_GROUP), 3);
  EXPECT_EQ(KeyboardByte(KBP_ZZCC_MODE), 2);
  EXPECT_EQ(Page(DEVKIND_MOUSE)->GetLightInfo().SelectItem, mouseBefore.SelectItem);
  EXPECT_TRUE(Sim(DEVKIND_MOUSE)->Commands().empty());
  EXPECT_EQ(Page(DEVKIND_HEADSET)->GetLightInfo().SelectItem, 3);
}

TEST_F(LightPageTest, GameEventsAndSynchronisationShowOnTheRealPanels) {
  ::SendMessage(hwnd, Game_Start, 0, 7);
  EXPECT_EQ(Panel(DEVKIND_KEYBOARD)->GetMode(), 7);
  window->SetSynchroModeOnAllDevices(true);
  EXPECT_EQ(Panel(DEVKIND_MOUSEPAD)->GetSynchroMode(), 1);
  Select(DEVKIND_MOUSEPAD);
  Show(DEVKIND_MOUSEPAD, [](LightInfo& info) { info.SelectItem = 2; });
  DuiLib::CControlUI* same = Panel(DEVKIND_MOUSEPAD)->FindSubControl("deng_same_mode");
  ASSERT_NE(same, nullptr);
  EXPECT_TRUE(same->IsVisible());
  window->SetSynchroModeOnAllDevices(false);
  EXPECT_FALSE(same->IsVisible());
}

TEST_F(LightPageTest, AWriteToAnUnpluggedDeviceFailsAndIsTracedWithTheProfileKept) {
  Show(DEVKIND_KEYBOARD, [](LightInfo& info) { info.Light = 4; });
  Sim(DEVKIND_KEYBOARD)->Unplug();  // before discovery notices it
  Panel(DEVKIND_KEYBOARD)->SetBrightness(1);
  window->OnLightBrightnessChanged();
  EXPECT_TRUE(ProfileHas(DEVKIND_KEYBOARD, "Light", 1));
  EXPECT_TRUE(trace.Contains("OnLightBrightnessChanged: WriteParameters failed"));
}

}  // namespace
