// The headset page actions on an offscreen main window with the simulated
// devices and audio chip, driven by the panels' own notifications: each
// reaches the chip only for the selected headset and a known index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LightPageSupport.h"
#include "dui/control/CButtonUI.h"
#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "panels/CMagicControlUI.h"
#include "panels/CVoice6533ControlUI.h"
#include "sim/SimAudioChip.h"
#include "storage/ShellServices.h"

using namespace apptest;
using DuiLib::CControlUI;
using namespace DuiLib;

namespace {

class HeadsetActionsTest : public LightPageTest {
 protected:
  void SetUp() override {
    LightPageTest::SetUp();
    if (HasFatalFailure()) return;
    Select(DEVKIND_HEADSET);
    voice = dynamic_cast<CVoice6533ControlUI*>(Find("Voice6533ControlItem"));
    magic = dynamic_cast<CMagicControlUI*>(Find("MagicControlItem"));
    ASSERT_NE(voice, nullptr);
    ASSERT_NE(magic, nullptr);
    SetMessageBoxHook([this](HWND owner, const DuiLib::CDuiString* title,
                             const DuiLib::CDuiString& text, int dpi, bool isId, int buttons) {
      messages.push_back(text.str());
      EXPECT_EQ(owner, nullptr);
      EXPECT_EQ(title, nullptr);
      EXPECT_TRUE(isId);
      EXPECT_EQ(dpi, window->GetDPI());
      EXPECT_EQ(buttons, 0);
      return UINT{1};
    });
    Chip().ClearWrites();
  }
  void TearDown() override {
    SetMessageBoxHook({});
    LightPageTest::TearDown();
  }

  CControlUI* Find(const char* name) {
    return window->GetPaintManager().FindSubControlByName(Page(DEVKIND_HEADSET), name);
  }
  template <typename T>
  T* Find(const std::string& name) {
    return dynamic_cast<T*>(Find(name.c_str()));
  }
  sim::SimAudioChip& Chip() { return *devices->Chip(); }
  std::vector<std::string> Written() {
    std::vector<std::string> names;
    for (const auto& write : Chip().Writes()) names.push_back(write.name);
    return names;
  }
  // What a user's pick does: the option selected with its notification.
  void Pick(const std::string& option) { Find<DuiLib::COptionUI>(option)->Selected(true); }
  void Slide(const std::string& slider, int value) {
    auto* control = Find<DuiLib::CSliderUI>(slider);
    control->SetValue(value);
    window->GetPaintManager().SendNotify(control, DUI_MSGTYPE_VALUECHANGED);
  }
  void Click(const char* button) {
    window->GetPaintManager().SendNotify(Find(button), DUI_MSGTYPE_CLICK);
  }
  void SaveCustom(const char* name) {
    Find<DuiLib::CEditUI>(std::string("custom_eq_name_edit"))->SetText(name);
    Click("hs_EQ_btn_save");
  }

  CVoice6533ControlUI* voice = nullptr;
  CMagicControlUI* magic = nullptr;
  std::vector<std::string> messages;
};

TEST_F(HeadsetActionsTest, BandMovedDuringAPresetSwitchesToCustomAndSendsOnlyThatBand) {
  Pick("6533_eq_option_5");
  EXPECT_EQ(voice->GetSelectedEqPreset(), 5);
  voice->AddCustomEq("mine");
  voice->SelectCustomEq(0);
  Chip().ClearWrites();
  Slide("6533_eq_hz_slider_3", 6);
  EXPECT_EQ(voice->GetSelectedEqPreset(), 13);
  EXPECT_TRUE(Find<DuiLib::COptionUI>(std::string("6533_eq_option_13"))->IsSelected());
  EXPECT_FALSE(Find<DuiLib::COptionUI>(std::string("6533_eq_option_5"))->IsSelected());
  EXPECT_EQ(voice->GetSelectedCustomEq(), -1);
  EXPECT_TRUE(Find("custom_eq_option_layout")->IsEnabled());
  EXPECT_EQ(Written(), std::vector<std::string>{"EQ_Slider4"});
  EXPECT_EQ(Chip().Writes().at(0).value, "6");
}

TEST_F(HeadsetActionsTest, IndexesOutsideThePanelsRangesWriteNothing) {
  // Controls the skin does not hold, named as the routes would see them.
  const int voiceBefore = magic->GetSelectedMagicOption();
  const char* strays[] = {"magic_option_5", "6533_eq_hz_slider_12", "6533_eq_option_14",
                          "magic_option_0"};
  for (const char* name : strays) {
    auto* stray = new DuiLib::COptionUI;
    stray->SetName(name);
    Page(DEVKIND_HEADSET)->Add(stray);
    window->GetPaintManager().SendNotify(
        stray, std::string(name).find("slider") != std::string::npos ? DUI_MSGTYPE_VALUECHANGED
                                                                    : DUI_MSGTYPE_SELECTCHANGED);
    EXPECT_TRUE(Written().empty()) << name;
  }
  EXPECT_EQ(magic->GetSelectedMagicOption(), voiceBefore);
}

TEST_F(HeadsetActionsTest, AnotherSelectedDeviceChangesNothing) {
  const int voiceBefore = magic->GetSelectedMagicOption();
  Select(DEVKIND_KEYBOARD);
  Pick(voiceBefore == 2 ? "magic_option_3" : "magic_option_2");
  Pick("6533_eq_option_3");
  Slide("6533_MicIn_slider", 30);
  SaveCustom("Bass");
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(magic->GetSelectedMagicOption(), voiceBefore);
  EXPECT_EQ(voice->GetCustomEqCount(), 0);
}

TEST_F(HeadsetActionsTest, VoiceChangerAndMicrophoneReachTheChip) {
  Pick("magic_enable_option");
  Pick("magic_option_3");
  EXPECT_EQ(magic->GetSelectedMagicOption(), 3);
  Slide("6533_MicIn_slider", 57);
  auto writes = Chip().Writes();
  ASSERT_FALSE(writes.empty());
  std::vector<std::string> names = Written();
  EXPECT_NE(std::find(names.begin(), names.end(), "Enable_MAGICVOICE"), names.end());
  auto selection = std::find(names.begin(), names.end(), "MagicVoice_Selection");
  ASSERT_NE(selection, names.end());
  EXPECT_EQ(writes.at(static_cast<size_t>(selection - names.begin())).value, "2");
  EXPECT_TRUE(ProfileHas(DEVKIND_HEADSET, "MagicType", 3));
}

TEST_F(HeadsetActionsTest, ADuplicateNameInAnyCaseShowsTheMessageOnceAndAddsNothing) {
  Pick("6533_eq_option_13");
  const std::pair<const char*, const char*> pairs[] = {{"Bass", "BASS"}, {"Ärger", "ÄRGER"}};
  for (const auto& [first, second] : pairs) {
    messages.clear();
    const int before = voice->GetCustomEqCount();
    SaveCustom(first);
    EXPECT_EQ(voice->GetCustomEqCount(), before + 1) << first;
    EXPECT_EQ(voice->GetCustomEqNameAt(before), first);
    EXPECT_EQ(voice->GetSelectedCustomEq(), before);
    EXPECT_EQ(voice->GetCustomEqName(), "");
    SaveCustom(second);
    EXPECT_EQ(voice->GetCustomEqCount(), before + 1) << second;
    EXPECT_EQ(messages, std::vector<std::string>{"message_text_5"}) << second;
  }
  // An empty name without a selection: nothing, silently.
  messages.clear();
  voice->SelectCustomEq(-1);
  SaveCustom("");
  EXPECT_EQ(voice->GetCustomEqCount(), 2);
  EXPECT_TRUE(messages.empty());
}

TEST_F(HeadsetActionsTest, DeletingTheSelectedRowRaisesNoItemSelect) {
  Pick("6533_eq_option_13");
  SaveCustom("one");
  SaveCustom("two");
  ASSERT_EQ(voice->GetSelectedCustomEq(), 1);
  struct Watch : DuiLib::INotifyUI {
    void Notify(DuiLib::TNotifyUI& msg) override {
      if (msg.sType == DUI_MSGTYPE_ITEMSELECT) ++itemSelects;
    }
    int itemSelects = 0;
  } watch;
  window->GetPaintManager().AddNotifier(&watch);
  Click("hs_EQ_btn_delete");
  window->GetPaintManager().RemoveNotifier(&watch);
  EXPECT_EQ(watch.itemSelects, 0);
  EXPECT_EQ(voice->GetCustomEqCount(), 1);
  EXPECT_EQ(voice->GetCustomEqNameAt(0), "one");
}

}  // namespace
