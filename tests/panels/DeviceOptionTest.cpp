#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "controls/CDeviceKeyButtonUI.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/DeviceOptionTimers.h"
#include "dui/control/COptionUI.h"
#include "dui/layout/CHorizontalLayoutUI.h"
#include "panels/CDeviceOptionUI.h"
#include "panels/PreviewClock.h"
#include "tests/controls/ControlsTestSupport.h"

using DuiLib::CDeviceOptionUI;
using DuiLib::COptionUI;

namespace {

// The program's item layout, built as the main window builds it.
class ItemCallback : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    if (std::string(tag) == "DeviceOption") return new CDeviceOptionUI;
    return nullptr;
  }
};

std::string ItemMarkup() {
  std::ifstream in(controlstest::SkinFolder() + "XML/CustomControlXML/DeviceOption.xml");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Item {
  Item() {
    DuiLib::CPaintManagerUI::SetResourcePath(controlstest::SkinFolder().c_str());
    DuiLib::CDialogBuilder builder;
    root = builder.Create(DuiLib::CDuiString(ItemMarkup()), nullptr, &callback, &manager);
    if (root) manager.AttachDialog(root);
    manager.AddNotifier(&recorder);
    item = dynamic_cast<CDeviceOptionUI*>(root);
  }
  COptionUI* Option(const char* name) { return dynamic_cast<COptionUI*>(manager.FindControl(name)); }

  ItemCallback callback;
  DuiLib::CPaintManagerUI manager;
  DuiLib::CControlUI* root = nullptr;
  controlstest::Recorder recorder;
  CDeviceOptionUI* item = nullptr;
};

TEST(DeviceOptionTest, IconAndTooltipByTypeAndSubType) {
  struct Case {
    int type, subType;
    const char* prefix;
    const char* tooltip;
  };
  for (const Case& c : {Case{1, 0, "kb", "kb_device_name_text"}, Case{2, 5, "ms", "ms_device_name_text"},
                        Case{3, 0, "hard_mp", "hard_mp_device_name_text"},
                        Case{3, 1, "soft_mp", "soft_mp_device_name_text"},
                        Case{4, 0, "hd", "hd_device_name_text"}, Case{7, 0, "hd", "hd_device_name_text"},
                        Case{5, 0, "hub", "hub_device_name_text"},
                        Case{9, 0, "unknow", "unknow_device_name_text"}}) {
    Item item;
    ASSERT_NE(item.item, nullptr);
    item.item->SetDeviceType(c.type, c.subType);
    COptionUI* option = item.Option("device_select");
    const std::string base = std::string("common/device_ico/") + c.prefix + "_device_";
    EXPECT_EQ(option->GetNormalImage().str(), base + "normal.png") << c.prefix;
    EXPECT_EQ(option->GetSelectedImage().str(), base + "selected.png") << c.prefix;
    EXPECT_EQ(option->GetToolTip().str(), c.tooltip);
    EXPECT_EQ(item.item->GetSynchroSelectedImage().str(), base + "synchro_selected.png");
    EXPECT_EQ(item.item->GetDeviceType(), c.type);
    EXPECT_EQ(item.item->GetDeviceSubType(), c.subType);
  }
}

// A mouse pad of an unknown sub-type keeps the icons and tooltip it had.
TEST(DeviceOptionTest, MousePadOfUnknownSubTypeOnlyStoresTheType) {
  Item item;
  item.item->SetDeviceType(1, 0);
  item.item->SetDeviceType(3, 2);
  EXPECT_EQ(item.item->GetDeviceType(), 3);
  EXPECT_EQ(item.item->GetDeviceSubType(), 2);
  EXPECT_EQ(item.Option("device_select")->GetNormalImage().str(),
            "common/device_ico/kb_device_normal.png");
  EXPECT_EQ(item.Option("device_select")->GetToolTip().str(), "kb_device_name_text");
}

TEST(DeviceOptionTest, PowerTabBinding) {
  Item item;
  item.item->BindPowerTab("device_power_switch", 2);
  item.item->BindPowerTab("device_power_switch", -1);
  EXPECT_EQ(item.item->GetPowerTabIndex(), 2);
  EXPECT_EQ(item.item->GetPowerTabLayoutName().str(), "device_power_switch");
  item.item->BindPowerTab(nullptr, 5);
  EXPECT_EQ(item.item->GetPowerTabIndex(), 2);
  item.item->BindTab("device_switch", 1);
  EXPECT_EQ(item.item->GetBindTabIndex(), 1);
  EXPECT_EQ(item.item->GetBindTabLayoutName().str(), "device_switch");
}

TEST(DeviceOptionTest, SynchroMarkSwapsTheIconPair) {
  Item item;
  item.item->SetDeviceType(2, 0);
  item.item->SetSynchroSelected(true);
  item.recorder.got.clear();
  item.item->ShowSynchroOption(true);
  COptionUI* option = item.Option("device_select");
  EXPECT_EQ(option->GetNormalImage().str(), "common/device_ico/ms_device_synchro_normal.png");
  EXPECT_EQ(option->GetSelectedImage().str(), "common/device_ico/ms_device_synchro_selected.png");
  item.item->SetSynchroSelected(false);
  EXPECT_FALSE(item.item->IsSynchroSelected());
  EXPECT_EQ(option->GetNormalImage().str(), "common/device_ico/ms_device_normal.png");
  ASSERT_EQ(item.recorder.got.size(), 1u);
  EXPECT_EQ(item.recorder.got[0], (controlstest::Notification{"selectchanged", "synchro_device_select"}));
}

// Without its children the item does nothing and its getters say so.
TEST(DeviceOptionTest, MissingChildren) {
  controlstest::Page empty("<Window><HorizontalLayout/></Window>");
  CDeviceOptionUI item;
  item.SetManager(&empty.manager, nullptr, false);
  item.SetDeviceType(1, 0);
  item.SetDeviceSelected(true);
  item.SetSynchroSelected(true);
  item.ShowSynchroOption(true);
  EXPECT_FALSE(item.IsDeviceSelected());
  EXPECT_FALSE(item.IsSynchroSelected());
  EXPECT_EQ(item.GetBindTabIndex(), -1);
  EXPECT_TRUE(item.GetBindTabLayoutName().IsEmpty());
  EXPECT_EQ(item.GetDeviceType(), 1);
  item.StartLinkCheckTimer(2000);  // no device: nothing armed
  EXPECT_FALSE(empty.manager.HasTimer(&item, 1007));
}

// A page with three lit key buttons on an open transport, counting what the
// preview clock asks of it.
class PreviewPage : public CQuillmarUSBDevice {
 public:
  PreviewPage() {
    SetLedCount(3);
    for (auto*& button : lightButtons) {
      button = new DuiLib::CDeviceKeyButtonUI;
      panel.Add(button);
    }
    selectPanel = &panel;
    commandTransport.SetOpen(1);
  }
  void PushLightFrame() override {
    ++pushes;
    CQuillmarUSBDevice::PushLightFrame();
  }
  bool StreamsLightFrames() const override { return streams; }
  void OnPreviewTick() override { ++ticks; }
  DuiLib::CDeviceKeyButtonUI* Button(int i) { return lightButtons[i]; }

  DuiLib::CHorizontalLayoutUI panel;
  int pushes = 0;
  int ticks = 0;
  bool streams = false;
};

// A frame already shown is not pushed again: the key buttons are pushed only
// when an LED, the light switch, the button list or a button's visibility
// changed, when the page comes back into view, and on every tick for a
// device that streams its frames. The per-tick work runs on every tick.
TEST(DeviceOptionTest, PreviewPushesOnlyFramesNotShownYet) {
  Item item;
  PreviewPage page;
  item.item->SetDevice(&page);
  item.item->SetDeviceSelected(true);
  page.SetPointerOverWindow(1);
  const auto tick = [&] {
    DuiLib::TEventUI event{};
    event.Type = DuiLib::UIEVENT_TIMER;
    event.wParam = TIMER_PUSH_LIGHT_FRAME;
    item.item->DoEvent(event);
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    int pushes;  // after the change and one tick
  };
  const std::vector<Step> steps = {
      {"first frame", [] {}, 1},
      {"the same frame", [] {}, 1},
      {"an LED changed", [&] { page.SetLedColor(1, 0xFF00FF00u); }, 2},
      {"an LED set to the colour it has", [&] { page.SetLedColor(1, 0xFF00FF00u); }, 2},
      {"the light switched off", [&] { page.SetControlLightFlag(0); }, 3},
      {"and on", [&] { page.SetControlLightFlag(1); }, 4},
      {"a key hidden", [&] { page.Button(2)->SetVisible(false); }, 5},
      {"the pointer away", [&] { page.SetPointerOverWindow(0); }, 5},
      {"an LED changed while nobody looks", [&] { page.SetLedColor(0, 0xFF0000FFu); }, 5},
      {"the pointer back", [&] { page.SetPointerOverWindow(1); }, 6},
      {"the same frame again", [] {}, 6},
      {"a streaming device, same frame", [&] { page.streams = true; }, 7},
      {"and again", [] {}, 8},
      {"streaming while nobody looks", [&] { page.SetPointerOverWindow(0); }, 9},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].change();
    tick();
    EXPECT_EQ(page.pushes, steps[i].pushes) << steps[i].what;
    EXPECT_EQ(page.ticks, static_cast<int>(i) + 1) << steps[i].what;
  }
  EXPECT_EQ(page.Button(0)->GetLightColor(), 0x0000FFu) << "the frame seen when the pointer came back";
  item.item->SetDevice(nullptr);
}

// The screen's preview is paced apart from the frames a device receives:
// while a preview is only looked at the clock ticks at the preview's pace;
// while a device streams it ticks every 10 ms and the device gets every
// frame, but the shown keys repaint at most once per preview interval.
TEST(DeviceOptionTest, PreviewRepaintsAtItsOwnPaceWhileStreamsGetEveryTick) {
  using DuiLib::PreviewClock;
  Item item;
  PreviewPage page;
  page.panel.SetManager(&item.manager, nullptr, true);
  for (int i = 0; i < 3; ++i) page.Button(i)->SetPos({10 + 40 * i, 10, 42 + 40 * i, 42});
  int repaints = 0;  // ticks that invalidated keys
  bool invalidated = false;
  item.manager.SetInvalidateSink([&](const DuiLib::RECT&) { invalidated = true; });
  item.item->SetDevice(&page);
  item.item->SetDeviceSelected(true);
  page.SetPointerOverWindow(1);
  PreviewClock::Join(item.item, 10);
  int elapsed = 0;  // ms on the clock
  uint32_t colour = 0x010101u;
  const auto run = [&](int ms) {
    for (const int end = elapsed + ms; elapsed < end;) {
      elapsed += static_cast<int>(PreviewClock::ArmedMs());
      page.SetLedColor(0, 0xFF000000u | (colour += 0x010203u));  // a new frame every tick
      invalidated = false;
      PreviewClock::Tick();
      repaints += invalidated;
    }
  };
  run(100);  // settles on the preview's pace
  EXPECT_EQ(PreviewClock::ArmedMs(), PreviewClock::kPreviewTickMs);
  int pushes = page.pushes;
  repaints = 0;
  elapsed = 0;
  run(990);
  EXPECT_EQ(repaints, 30);
  EXPECT_EQ(page.pushes - pushes, 30) << "a preview alone pushes what it repaints";

  page.streams = true;
  run(40);
  EXPECT_EQ(PreviewClock::ArmedMs(), PreviewClock::kTickMs);
  pushes = page.pushes;
  repaints = 0;
  elapsed = 0;
  run(990);
  EXPECT_EQ(page.pushes - pushes, 99) << "the device gets every frame";
  EXPECT_EQ(repaints, 33) << "the keys every third";

  page.SetPointerOverWindow(0);
  run(20);
  repaints = 0;
  pushes = page.pushes;
  run(100);
  EXPECT_EQ(repaints, 0);
  EXPECT_EQ(page.pushes - pushes, 10) << "streams go on while nobody looks";
  page.streams = false;
  run(20);
  EXPECT_EQ(PreviewClock::ArmedMs(), PreviewClock::kIdleTickMs);
  PreviewClock::Leave(item.item);
  item.item->SetDevice(nullptr);
}

}  // namespace
