// The DPI and system page settings and the recording menu items on a
// headset on the program's window with real pages, transports and firmware
// simulators over the simulated bus, driven by the page controls'
// notifications as a user's clicks raise them.
#include <gmock/gmock.h>
#include <json/json.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "SimulatedWindowTest.h"
#include "controls/RegisterControls.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "dui/control/CEditUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/CControlFactory.h"
#include "dui/core/UIDefs.h"
#include "sim/SimDevice.h"
#include "storage/CDeviceProfileUI.h"

using namespace apptest;
using namespace DuiLib;
using sim::SimulatedKind;

namespace {

// The program's window with a way to its pages.
class SettingsWnd : public CMainWnd {
 public:
  CQuillmarUSBDevice* Page(int kind) {
    return KindPages(kind).empty() ? nullptr : KindPages(kind)[0];
  }
  CQuillmarMouseDevice* Mouse() { return dynamic_cast<CQuillmarMouseDevice*>(Page(DEVKIND_MOUSE)); }
  CQuillmarKeyboardDevice* Keyboard() {
    return dynamic_cast<CQuillmarKeyboardDevice*>(Page(DEVKIND_KEYBOARD));
  }
  void Select(CQuillmarUSBDevice* page) {
    for (int i = 0; i < 4 && GetSelectedDevice() != page; ++i) SelectPreviousDevice();
    for (int i = 0; i < 4 && GetSelectedDevice() != page; ++i) SelectNextDevice();
  }
};

class MainDeviceSettingsTest : public SimulatedWindowTest<SettingsWnd> {
 protected:
  void SetUp() override {
    // As the program starts: its own controls, the profile selector, the pages.
    static const bool registered = [] {
      DuiLib::RegisterCustomControls();
      CControlFactory::GetInstance()->RegistControl("CDeviceProfileUI",
                                                    CDeviceProfileUI::CreateControl);
      return true;
    }();
    (void)registered;
    SimulatedWindowTest::SetUp();
  }

  // The window with these simulated devices, every one connected and shown.
  void Start(const std::vector<SimulatedKind>& kinds) {
    devices = std::make_unique<sim::SimulatedDevices>(kinds, "");
    ASSERT_NO_FATAL_FAILURE(CreateMainWindow());
    SkipEndSessionPauses(*window);
    const size_t wanted = kinds.size();
    ASSERT_TRUE(PumpUntil([&] {
      size_t connected = 0;
      for (int kind = 0; kind < static_cast<int>(kDeviceKindCount); ++kind)
        for (CQuillmarUSBDevice* page : window->KindPages(kind))
          if (page->commandTransport.IsOpen()) ++connected;
      return connected >= wanted;
    }));
    // The device-bar items' timers run on the clock: the link check shows a
    // receiver's item, the connection reads the device and loads its profile.
    ASSERT_TRUE(StepUntil([&] {
      size_t ready = 0;
      for (int kind = 0; kind < static_cast<int>(kDeviceKindCount); ++kind)
        for (CQuillmarUSBDevice* page : window->KindPages(kind))
          if (!page->GetProfilePath().IsEmpty() && page->GetDeviceOption() &&
              page->GetDeviceOption()->IsVisible())
            ++ready;
      return ready >= wanted;
    }));
  }

  bool StepUntil(const std::function<bool()>& done) {
    for (int step = 0; step < 100 && !done(); ++step) {
      clock->Advance(100);
      Settle();
    }
    return done();
  }

  void Settle() {
    for (int i = 0; i < 30; ++i) {
      platform::ProcessPendingMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  template <typename T>
  T* Control(CQuillmarUSBDevice* page, const std::string& name) {
    return dynamic_cast<T*>(window->GetPaintManager().FindSubControlByName(page, name));
  }
  // A notification from a page control, as the engine raises it.
  void Raise(CControlUI* sender, const char* type) {
    ASSERT_NE(sender, nullptr) << type;
    window->GetPaintManager().SendNotify(sender, type);
  }
  // The user ticks or clears an option: the option changes, then notifies.
  void Choose(CQuillmarUSBDevice* page, const std::string& name, bool selected) {
    auto* option = Control<COptionUI>(page, name);
    ASSERT_NE(option, nullptr) << name;
    option->Selected(selected, true);
  }

  sim::SimDevice& Sim(SimulatedKind kind) { return *devices->Find(kind); }
  // Parameter sessions the device saw since the log was cleared.
  static int Sessions(sim::SimDevice& device) {
    int begun = 0;
    for (const sim::SimRequest& request : device.Requests())
      if (request.command == 0x01) ++begun;
    return begun;
  }
  static int BlockWrites(sim::SimDevice& device) {
    int writes = 0;
    for (const sim::SimRequest& request : device.Requests())
      if (request.command == 0x06) ++writes;
    return writes;
  }
  // The device's entry in its profile file.
  static Json::Value SavedEntry(CQuillmarUSBDevice* page) {
    std::ifstream in(page->GetProfilePath().str());
    Json::Value document;
    in >> document;
    for (const Json::Value& entry : document["Device"])
      if (entry.isObject()) return entry;
    return {};
  }
};

// Cable and receiver: a stage switched off is stored and sent in one block.
class DpiStageLinkTest : public MainDeviceSettingsTest,
                         public testing::WithParamInterface<SimulatedKind> {};

TEST_P(DpiStageLinkTest, SwitchingStageFourOffStoresItAndSendsOneBlock) {
  Start({GetParam()});
  CQuillmarMouseDevice* mouse = window->Mouse();
  ASSERT_NE(mouse, nullptr);
  ASSERT_EQ(window->GetSelectedDevice(), mouse);
  Choose(mouse, "DPI_enable_check_4", true);
  Sim(GetParam()).ClearRequests();

  Choose(mouse, "DPI_enable_check_4", false);
  ASSERT_GE(mouse->GetDpiStages().size(), 5u);
  EXPECT_EQ(int{mouse->GetDpiStages()[4].active}, 0);
  EXPECT_EQ(SavedEntry(mouse)["DPIStages"]["StageDPIs"][4]["StageActive"].asInt(), 0);
  EXPECT_EQ(Sessions(Sim(GetParam())), 1);
  EXPECT_GT(BlockWrites(Sim(GetParam())), 0);
  EXPECT_FALSE(Sim(GetParam()).InSession());
}

INSTANTIATE_TEST_SUITE_P(CableAndReceiver, DpiStageLinkTest,
                         testing::Values(SimulatedKind::Mouse, SimulatedKind::MouseReceiver));

// A mouse unplugged before the window heard of it: the profile is saved, the
// block fails at once and the failure is traced with its action and result.
TEST_F(MainDeviceSettingsTest, UnpluggedMouseKeepsTheSavedProfileAndTracesTheFailedWrite) {
  Start({SimulatedKind::Mouse});
  CQuillmarMouseDevice* mouse = window->Mouse();
  Choose(mouse, "DPI_enable_check_4", true);
  Sim(SimulatedKind::Mouse).Unplug();
  const auto started = std::chrono::steady_clock::now();
  Choose(mouse, "DPI_enable_check_4", false);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_EQ(SavedEntry(mouse)["DPIStages"]["StageDPIs"][4]["StageActive"].asInt(), 0);
  EXPECT_TRUE(trace.Contains("DPI stage switch: parameters not sent (")) << "no failure traced";
}

TEST_F(MainDeviceSettingsTest, MakingStageTwoActiveTakesAllFiveSlidersBeforeOneWrite) {
  Start({SimulatedKind::Mouse});
  CQuillmarMouseDevice* mouse = window->Mouse();
  // A profile holding two stages grows to five.
  std::vector<DpiStage> shorter = mouse->GetDpiStages();
  shorter.resize(2);
  mouse->SetDpiStages(shorter);
  const int steps[] = {3, 11, 25, 40, 61};
  for (int i = 0; i < 5; ++i)
    Control<CSliderUI>(mouse, "DPI_slider_" + std::to_string(i))->SetValue(steps[i]);
  Sim(SimulatedKind::Mouse).ClearRequests();

  Choose(mouse, "DPI_select_check_2", true);
  const std::vector<DpiStage> stages = mouse->GetDpiStages();
  ASSERT_EQ(stages.size(), 5u);
  const Json::Value saved = SavedEntry(mouse)["DPIStages"];
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(int{stages[i].dpiX}, steps[i]) << i;
    EXPECT_EQ(saved["StageDPIs"][i]["StageDPIX"].asInt(), steps[i]) << i;
  }
  EXPECT_EQ(saved["StageActive"].asInt(), 2);
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Mouse)), 1);
}

TEST_F(MainDeviceSettingsTest, DpiSliderReleaseAndEditStoreTheStageAndSendIt) {
  Start({SimulatedKind::Mouse});
  CQuillmarMouseDevice* mouse = window->Mouse();
  auto* slider = Control<CSliderUI>(mouse, "DPI_slider_1");
  slider->SetValue(17);
  Sim(SimulatedKind::Mouse).ClearRequests();
  Raise(slider, DUI_MSGTYPE_MOVEVALUECHANGED);  // dragging stores nothing
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Mouse)), 0);
  EXPECT_NE(int{mouse->GetDpiStages().at(1).dpiX}, 17);
  Raise(slider, DUI_MSGTYPE_VALUECHANGED);
  EXPECT_EQ(int{mouse->GetDpiStages().at(1).dpiX}, 17);
  EXPECT_EQ(SavedEntry(mouse)["DPIStages"]["StageDPIs"][1]["StageDPIX"].asInt(), 17);
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Mouse)), 1);

  // A typed DPI becomes the slider step the page gives for it.
  auto* edit = Control<CEditUI>(mouse, "DPI_edit_1");
  edit->SetText("3200");
  const int expected = mouse->GetDpiEditValue(1);
  Raise(edit, DUI_MSGTYPE_KILLFOCUS);
  EXPECT_EQ(int{mouse->GetDpiStages().at(1).dpiX}, expected);
  EXPECT_EQ(slider->GetValue(), expected);
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Mouse)), 2);
}

// Indexes outside the page's stages and rates, and names without digits,
// change nothing and send nothing.
TEST_F(MainDeviceSettingsTest, ForeignIndexesAreIgnored) {
  Start({SimulatedKind::Mouse});
  CQuillmarMouseDevice* mouse = window->Mouse();
  const std::vector<DpiStage> before = mouse->GetDpiStages();
  const auto systemBefore = mouse->GetSystemStages();
  Sim(SimulatedKind::Mouse).ClearRequests();
  for (const char* name : {"DPI_enable_check_5", "DPI_select_check_9", "DPI_edit_a",
                           "DPI_edit_", "DPI_enable_check_-1", "polling_rate_option_5",
                           "DPI_slider_99999999999"}) {
    CButtonUI sender;
    sender.SetName(name);
    for (const char* type : {DUI_MSGTYPE_SELECTCHANGED, DUI_MSGTYPE_VALUECHANGED,
                             DUI_MSGTYPE_KILLFOCUS, DUI_MSGTYPE_MOVEVALUECHANGED}) {
      TNotifyUI msg;
      msg.sType = type;
      msg.pSender = &sender;
      window->Notify(msg);
    }
  }
  EXPECT_EQ(mouse->GetDpiStages().size(), before.size());
  EXPECT_EQ(mouse->GetSystemStages(), systemBefore);
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Mouse)), 0);
}

TEST_F(MainDeviceSettingsTest, OverlayDpiEditIsClampedAndMirroredByItsSlider) {
  Start({SimulatedKind::Mouse});
  auto* root = static_cast<CContainerUI*>(window->GetPaintManager().GetRoot());
  auto* edit = new CEditUI;
  edit->SetName("ovrin_DPI_edit_2");
  auto* slider = new CSliderUI;
  slider->SetName("ovrin_DPI_slider_2");
  slider->SetMinValue(0);
  slider->SetMaxValue(10000);
  root->Add(edit);
  root->Add(slider);
  Sim(SimulatedKind::Mouse).ClearRequests();
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"100", "200"},  {"7000", "6500"}, {"", "200"},      {"99999999999", "6500"},
               {"-40", "200"},  {"abc", "200"},   {" 1600", "1600"}, {"3200dpi", "3200"}};
  for (const auto& row : cases) {
    edit->SetText(row.typed);
    Raise(edit, DUI_MSGTYPE_KILLFOCUS);
    EXPECT_EQ(edit->GetText().str(), row.shown) << row.typed;
    EXPECT_EQ(slider->GetValue(), std::stoi(row.shown)) << row.typed;
  }
  slider->SetValue(850);
  Raise(slider, DUI_MSGTYPE_MOVEVALUECHANGED);
  EXPECT_EQ(edit->GetText().str(), "850");
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Mouse)), 0);
}

TEST_F(MainDeviceSettingsTest, MouseSystemSettingsAreStoredAndNotSent) {
  Start({SimulatedKind::Mouse});
  CQuillmarMouseDevice* mouse = window->Mouse();
  auto* speed = Control<CSliderUI>(mouse, "scroll_speed_slider");
  ASSERT_NE(speed, nullptr);
  Choose(mouse, "scrolls_page_check", true);
  EXPECT_EQ(SavedEntry(mouse)["SystemStages"]["ScorllPage"].asInt(), 1);
  Sim(SimulatedKind::Mouse).ClearRequests();

  speed->SetValue(7);
  Raise(speed, DUI_MSGTYPE_VALUECHANGED);
  EXPECT_FALSE(Control<COptionUI>(mouse, "scrolls_page_check")->IsSelected());
  const Json::Value saved = SavedEntry(mouse)["SystemStages"];
  EXPECT_EQ(saved["ScorllPage"].asInt(), 0);
  EXPECT_EQ(saved["WheelScorlllinse"].asInt(), 7);
  const MouseSystemStages values = MouseSystemStages::FromWords(mouse->GetSystemStages());
  EXPECT_EQ(values.ScorllPage, 0);
  EXPECT_EQ(values.WheelScorlllinse, 7);

  // Each row changes its own value and keeps the others.
  auto* pointer = Control<CSliderUI>(mouse, "pointer_speed_slider");
  pointer->SetValue(13);
  Raise(pointer, DUI_MSGTYPE_VALUECHANGED);
  const MouseSystemStages after = MouseSystemStages::FromWords(mouse->GetSystemStages());
  EXPECT_EQ(after.MouseSpeed, 13);
  EXPECT_EQ(after.WheelScorlllinse, 7);
  EXPECT_EQ(after.reportRate, values.reportRate);
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Mouse)), 0);
}

TEST_F(MainDeviceSettingsTest, ReportRatesAreStoredAndSentForMouseAndKeyboard) {
  Start({SimulatedKind::Mouse, SimulatedKind::Keyboard});
  CQuillmarMouseDevice* mouse = window->Mouse();
  CQuillmarKeyboardDevice* keyboard = window->Keyboard();
  window->Select(mouse);
  Sim(SimulatedKind::Mouse).ClearRequests();
  Choose(mouse, "polling_rate_option_3", true);
  EXPECT_EQ(MouseSystemStages::FromWords(mouse->GetSystemStages()).reportRate, 3);
  EXPECT_EQ(SavedEntry(mouse)["ReportStages"]["StageActive"].asInt(), 3);
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Mouse)), 1);

  window->Select(keyboard);
  Sim(SimulatedKind::Keyboard).ClearRequests();
  Choose(keyboard, "polling_rate_option_2", true);
  EXPECT_EQ(keyboard->GetSystemStages()[1] >> 16, 2u);
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Keyboard)), 1);
  Choose(keyboard, "wflag_option", true);
  EXPECT_EQ(keyboard->GetSystemStages()[2] & 0xFFFF, 1u);
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Keyboard)), 2);
}

TEST_F(MainDeviceSettingsTest, KeyRepeatDelayChangesPageAndProfileOnly) {
  Start({SimulatedKind::Keyboard});
  CQuillmarKeyboardDevice* keyboard = window->Keyboard();
  ASSERT_NE(keyboard, nullptr);
  const uint32_t otherWords[] = {keyboard->GetSystemStages()[1], keyboard->GetSystemStages()[2]};
  Sim(SimulatedKind::Keyboard).ClearRequests();
  Choose(keyboard, "repeat_delay_check_3", true);
  EXPECT_EQ(keyboard->GetSystemStages()[0] >> 16, 3u);
  EXPECT_EQ(keyboard->GetSystemStages()[1], otherWords[0]);
  EXPECT_EQ(keyboard->GetSystemStages()[2], otherWords[1]);
  EXPECT_EQ(SavedEntry(keyboard)["SystemStages"]["RepeatDelay"].asInt(), 3);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Control<COptionUI>(keyboard, "repeat_delay_check_" + std::to_string(i))->IsSelected(),
              i == 3);
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Keyboard)), 0);
  EXPECT_EQ(BlockWrites(Sim(SimulatedKind::Keyboard)), 0);
}

// A keyboard selected while a mouse slider still reports: the mouse rows do
// nothing, and nothing treats the keyboard as a mouse.
TEST_F(MainDeviceSettingsTest, MouseRowsDoNothingForASelectedKeyboard) {
  Start({SimulatedKind::Mouse, SimulatedKind::Keyboard});
  CQuillmarMouseDevice* mouse = window->Mouse();
  window->Select(window->Keyboard());
  ASSERT_EQ(window->Devices().GetSelectedDeviceType(), 1);
  const std::vector<DpiStage> before = mouse->GetDpiStages();
  const std::string savedBefore = SavedEntry(mouse).toStyledString();
  auto* slider = Control<CSliderUI>(mouse, "DPI_slider_1");
  slider->SetValue(before.at(1).dpiX + 5);
  Sim(SimulatedKind::Mouse).ClearRequests();
  Sim(SimulatedKind::Keyboard).ClearRequests();
  Raise(slider, DUI_MSGTYPE_MOVEVALUECHANGED);
  Raise(slider, DUI_MSGTYPE_VALUECHANGED);
  Raise(Control<CControlUI>(mouse, "scroll_speed_slider"), DUI_MSGTYPE_VALUECHANGED);
  Choose(mouse, "DPI_enable_check_3", false);
  EXPECT_EQ(int{mouse->GetDpiStages().at(1).dpiX}, int{before.at(1).dpiX});
  EXPECT_EQ(SavedEntry(mouse).toStyledString(), savedBefore);
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Mouse)), 0);
  EXPECT_EQ(Sessions(Sim(SimulatedKind::Keyboard)), 0);
}

TEST_F(MainDeviceSettingsTest, FunctionTabsShowOnePageAndKeepOneTabLit) {
  Start({SimulatedKind::Mouse});
  CQuillmarMouseDevice* mouse = window->Mouse();
  const char* tabs[] = {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab",
                        "cursor_Op_tab"};
  for (int clicked : {4, 1, 4, 0}) {
    auto* option = Control<COptionUI>(mouse, tabs[clicked]);
    // A click toggles an ungrouped option; the page puts it back on.
    option->Activate();
    EXPECT_EQ(mouse->GetFunctionTab(), clicked + 1);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Control<COptionUI>(mouse, tabs[i])->IsSelected(), i == clicked)
          << "clicked " << tabs[clicked] << ", tab " << tabs[i];
  }
}

// A headset has no macro panel: the menu's record items start nothing on it.
TEST_F(MainDeviceSettingsTest, RecordItemsStartNothingOnAHeadset) {
  Start({SimulatedKind::Headset});
  window->Select(window->Page(DEVKIND_HEADSET));
  ASSERT_EQ(window->GetSelectedDevice(), window->Page(DEVKIND_HEADSET));
  for (const char* item : {"redio_previous_record_time", "redio_later_record_time"}) {
    window->OnMenuCommand(item, "", "");
    EXPECT_FALSE(window->Macros().IsMacroRecording()) << item;
    EXPECT_FALSE(CDeviceHook::IsKeyboardHookOn()) << item;
  }
}

}  // namespace
