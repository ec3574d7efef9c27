// The music window on its own: groups, sliders and names by scripted input,
// its DPI rule, its keys and a layout that lacks controls.
#include <gmock/gmock.h>

#include "AppTestSupport.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/CResourceManager.h"
#include "dui/window/LanguageChangedMessage.h"
#include "dui/window/DefaultKeyEvent.h"
#include "music/MusicWnd.h"
#include "platform/message/MessageQueue.h"
#include "tests/support/TempFolder.h"

using namespace apptest;
using namespace DuiLib;

namespace {

AudioStyleInfo ThreeGroups(uint8_t style) {
  AudioStyleInfo info;
  info.nAudioStyle = style;
  info.names = {"One", "Two", "Three", "Four"};
  info.colours[0] = {1, 2, 3};
  info.colours[1] = {4, 5, 6};
  info.colours[2] = {7, 8, 9};
  info.colours[3] = {0, 9, 0};
  return info;
}

class MusicWndTest : public testing::Test {
 protected:
  void SetUp() override { LoadProgramSkin(); }

  // Created with the record, "windowinit" handled.
  void Open(MusicWnd& music, const AudioStyleInfo& info) {
    ASSERT_NE(music.Create(nullptr, "  ", 0x90000000, 0x80, 0, 0, 369, 276), nullptr);
    music.SetAudioLightInfo(info);
    platform::ProcessPendingMessages();
  }

  template <typename T = CControlUI>
  static T* Control(MusicWnd& music, const char* name) {
    return dynamic_cast<T*>(music.GetPaintManager().FindControl(name));
  }

  // A press and release on the slider's track where `value` lies.
  static void ClickSliderAt(MusicWnd& music, const char* name, int value) {
    CPaintManagerUI& pm = music.GetPaintManager();
    pm.UpdateLayout();
    auto* slider = Control<CSliderUI>(music, name);
    ASSERT_NE(slider, nullptr);
    const RECT rc = slider->GetPos();
    const long travel = rc.right - rc.left - slider->GetThumbSize().cx;
    const POINT at{rc.left + slider->GetThumbSize().cx / 2 + travel * value / 9,
                   (rc.top + rc.bottom) / 2};
    pm.InjectButtonDown(at);
    pm.InjectButtonUp(at);
  }

  static std::vector<int> Sliders(MusicWnd& music) {
    std::vector<int> values;
    for (const char* name : {"audio_r_slider", "audio_g_slider", "audio_b_slider"})
      values.push_back(Control<CSliderUI>(music, name)->GetValue());
    return values;
  }

  static std::vector<std::string> ValueLabels(MusicWnd& music) {
    std::vector<std::string> texts;
    for (const char* name : {"audio_r_value", "audio_g_value", "audio_b_value"})
      texts.push_back(Control(music, name)->GetText().str());
    return texts;
  }

  static std::vector<bool> Selected(MusicWnd& music) {
    std::vector<bool> selected;
    for (const char* name :
         {"audio_select_tab1", "audio_select_tab2", "audio_select_tab3", "audio_select_tab4"})
      selected.push_back(Control<COptionUI>(music, name)->IsSelected());
    return selected;
  }

  testsupport::TraceCapture trace;
};

TEST_F(MusicWndTest, OpensOnTheRecordsGroupWithItsLevelsAndNames) {
  MusicWnd music;
  Open(music, ThreeGroups(1));
  EXPECT_THAT(Selected(music), testing::ElementsAre(false, true, false, false));
  EXPECT_THAT(Sliders(music), testing::ElementsAre(4, 5, 6));
  EXPECT_THAT(ValueLabels(music), testing::ElementsAre("4", "5", "6"));
  EXPECT_EQ(Control<CSliderUI>(music, "audio_r_slider")->GetMaxValue(), 9);
  EXPECT_EQ(Control(music, "audio_edit_name3")->GetText().str(), "Three");
  EXPECT_EQ(music.GetSelectedStyle(), 1);
}

TEST_F(MusicWndTest, StyleOutsideTheGroupsSelectsNoneAndSliderChangesGroupOne) {
  MusicWnd music;
  Open(music, ThreeGroups(4));
  EXPECT_THAT(Selected(music), testing::ElementsAre(false, false, false, false));
  EXPECT_THAT(Sliders(music), testing::ElementsAre(0, 0, 0));  // as the skin has them
  EXPECT_EQ(music.GetSelectedStyle(), 0);

  ClickSliderAt(music, "audio_g_slider", 6);
  EXPECT_EQ(Control<CSliderUI>(music, "audio_g_slider")->GetValue(), 6);
  EXPECT_EQ(Control(music, "audio_g_value")->GetText().str(), "6");
  const AudioStyleInfo edited = music.GetAudioLightInfo();
  EXPECT_EQ(edited.colours[0].green, 6);
  EXPECT_EQ(edited.colours[0].red, 1);
  EXPECT_EQ(edited.nAudioStyle, 4);
}

TEST_F(MusicWndTest, SelectingAGroupShowsItsLevelsAndSlidersChangeIt) {
  MusicWnd music;
  Open(music, ThreeGroups(0));
  music.GetPaintManager().InjectClick(Control(music, "audio_select_tab3"));
  EXPECT_THAT(Selected(music), testing::ElementsAre(false, false, true, false));
  EXPECT_THAT(Sliders(music), testing::ElementsAre(7, 8, 9));
  EXPECT_THAT(ValueLabels(music), testing::ElementsAre("7", "8", "9"));
  ClickSliderAt(music, "audio_b_slider", 2);
  ClickSliderAt(music, "audio_r_slider", 0);
  const AudioStyleInfo edited = music.GetAudioLightInfo();
  EXPECT_EQ(edited.nAudioStyle, 2);
  EXPECT_EQ(edited.colours[2].red, 0);
  EXPECT_EQ(edited.colours[2].green, 8);
  EXPECT_EQ(edited.colours[2].blue, 2);
  EXPECT_EQ(edited.colours[0].blue, 3);  // other groups keep theirs
}

TEST_F(MusicWndTest, EmptiedNameTakesTheGroupsDefaultAndTypedNamesStay) {
  MusicWnd music;
  Open(music, ThreeGroups(0));
  CPaintManagerUI& pm = music.GetPaintManager();
  CControlUI* second = Control(music, "audio_edit_name2");
  CControlUI* fourth = Control(music, "audio_edit_name4");
  pm.InjectClick(second);
  for (int i = 0; i < 3; ++i) pm.InjectKeyDown(UIKEY_BACK);
  EXPECT_EQ(second->GetText().str(), "");
  pm.InjectClick(fourth);  // focus leaves the second edit
  EXPECT_EQ(second->GetText().str(), "第二组");
  pm.InjectKeyDown(UIKEY_BACK);
  pm.InjectText("ür 4");
  pm.InjectClick(Control(music, "audio_select_tab1"));
  const AudioStyleInfo edited = music.GetAudioLightInfo();
  EXPECT_EQ(edited.names[1].str(), "第二组");
  EXPECT_EQ(edited.names[3].str(), "Fouür 4");
  EXPECT_EQ(edited.names[0].str(), "One");
}

// Stored default names are shown in the user's language and stored back
// unchanged; typed names are shown and stored as typed.
TEST_F(MusicWndTest, DefaultNamesShowInTheLanguageAndStoreAsBefore) {
  testsupport::TempFolder files;
  files.WriteFile("lan_no_groups.xml", R"(<?xml version="1.0" encoding="UTF-8"?><Language>)"
                                       R"(<Text id="confirm_text" value="OK"/></Language>)");
  const std::string noGroups = files.str() + "lan_no_groups.xml";
  struct Language {
    std::string file;
    std::array<const char*, 4> defaults;  // what a default name shows as
  };
  const Language languages[] = {
      {"lan_en.xml", {"Group 1", "Group 2", "Group 3", "Group 4"}},
      {"lan_uk.xml", {"Група 1", "Група 2", "Група 3", "Група 4"}},
      {"lan_th.xml", {"กลุ่ม 1", "กลุ่ม 2", "กลุ่ม 3", "กลุ่ม 4"}},
      {"lan_cn.xml", {"第一组", "第二组", "第三组", "第四组"}},
      {noGroups, {"第一组", "第二组", "第三组", "第四组"}},  // never the text id
  };
  AudioStyleInfo stored = ThreeGroups(0);
  stored.names = {"第一组", "Bass", "第三组", ""};
  for (const Language& language : languages) {
    SCOPED_TRACE(language.file);
    ASSERT_TRUE(CResourceManager::GetInstance()->LoadLanguage(language.file.c_str()));
    MusicWnd music;
    Open(music, stored);
    CPaintManagerUI& pm = music.GetPaintManager();
    auto edit = [&](int group) {
      return Control(music, ("audio_edit_name" + std::to_string(group + 1)).c_str());
    };
    EXPECT_EQ(edit(0)->GetText().str(), language.defaults[0]);
    EXPECT_EQ(edit(1)->GetText().str(), "Bass");
    EXPECT_EQ(edit(2)->GetText().str(), language.defaults[2]);
    EXPECT_EQ(edit(3)->GetText().str(), "");  // a stored empty name stays empty
    auto retype = [&](int group, const std::string& text) {
      pm.InjectClick(edit(group));
      pm.InjectKeyDown(UIKEY_END);
      const size_t length = edit(group)->GetText().GetLength();
      for (size_t i = 0; i < length; ++i) pm.InjectKeyDown(UIKEY_BACK);
      pm.InjectText(text);
    };
    pm.InjectClick(edit(0));  // focus passes through the default name unchanged
    retype(2, "");
    retype(3, language.defaults[3]);  // typing the shown default is the default
    pm.InjectClick(edit(1));
    EXPECT_EQ(edit(2)->GetText().str(), language.defaults[2]);
    EXPECT_EQ(edit(0)->GetText().str(), language.defaults[0]);
    EXPECT_THAT(music.GetAudioLightInfo().names,
                testing::ElementsAre("第一组", "Bass", "第三组", "第四组"));
    retype(1, language.defaults[0]);  // another group's default is a typed name
    pm.InjectClick(edit(0));
    EXPECT_EQ(music.GetAudioLightInfo().names[1].str(), language.defaults[0]);
  }
  CResourceManager::GetInstance()->LoadLanguage("lan_cn.xml");
}

TEST_F(MusicWndTest, ALanguageChangeRetranslatesTheDefaultNamesOnly) {
  CResourceManager::GetInstance()->LoadLanguage("lan_en.xml");
  AudioStyleInfo stored = ThreeGroups(0);
  stored.names = {"第一组", "Group 3", "第三组", "Bass"};
  MusicWnd music;
  Open(music, stored);
  CResourceManager::GetInstance()->LoadLanguage("lan_th.xml");
  music.SendMessage(UWM_LANGUAGE_CHANGED_MSG, 0, 0);
  std::vector<std::string> shown;
  for (const char* name : {"audio_edit_name1", "audio_edit_name2", "audio_edit_name3",
                           "audio_edit_name4"})
    shown.push_back(Control(music, name)->GetText().str());
  EXPECT_THAT(shown, testing::ElementsAre("กลุ่ม 1", "Group 3", "กลุ่ม 3", "Bass"));
  CResourceManager::GetInstance()->LoadLanguage("lan_cn.xml");
}

TEST_F(MusicWndTest, DpiRuleAndScaling) {
  MusicWnd music;
  Open(music, ThreeGroups(0));
  const RECT at96 = music.GetHost()->GetScreenRect();
  EXPECT_EQ(at96.right - at96.left, 369);
  music.SetDPI(100);
  EXPECT_TRUE(trace.Contains("SET_WND DPI SET ERROR"));
  EXPECT_EQ(music.GetDPI(), 96);
  music.SetDPI(144);
  EXPECT_EQ(music.GetDPI(), 144);
  EXPECT_EQ(music.GetPaintManager().GetDPIObj()->GetDPI(), 144);
  const RECT at144 = music.GetHost()->GetScreenRect();
  EXPECT_NEAR(at144.right - at144.left, 369 * 1.5, 1);
  trace.Clear();
  music.SetDPI(144);
  music.SetDPI(192);
  EXPECT_FALSE(trace.Contains("DPI SET ERROR"));
  EXPECT_EQ(music.GetDPI(), 192);
}

TEST_F(MusicWndTest, EscapeAndCloseCancelOkConfirmsEnterIsLeft) {
  struct Row {
    const char* name;
    std::function<void(MusicWnd&)> act;
    UINT result;
  };
  const Row rows[] = {
      {"Escape", [](MusicWnd& m) { m.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); }, 0},
      {"close button",
       [](MusicWnd& m) { m.GetPaintManager().InjectClick(Control(m, "closebtn")); }, 0},
      {"confirm", [](MusicWnd& m) { m.GetPaintManager().InjectClick(Control(m, "okbtn")); }, 1},
      {"the main window's close", [](MusicWnd& m) { ::SendMessage(m.GetHWND(), WM_CLOSE, 0, 0); },
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MusicWnd music;
    Open(music, ThreeGroups(0));
    music.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    platform::ProcessPendingMessages();
    ASSERT_TRUE(IsWindow(music.GetHWND()));
    row.act(music);
    EXPECT_EQ(music.ShowModal(), row.result);
    EXPECT_EQ(music.GetHWND(), nullptr);
  }
}

TEST_F(MusicWndTest, TimerOneIsKilledAndMaximiseSwapsTheTitleButtons) {
  MusicWnd music;
  Open(music, ThreeGroups(0));
  EXPECT_TRUE(music.SetTimer(1, 10));
  music.SendMessage(WM_TIMER, 1, 0);
  EXPECT_FALSE(music.KillTimer(1));  // already gone
  music.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_FALSE(Control(music, "maxbtn")->IsVisible());
  EXPECT_TRUE(Control(music, "restorebtn")->IsVisible());
  music.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(Control(music, "maxbtn")->IsVisible());
  EXPECT_FALSE(Control(music, "restorebtn")->IsVisible());
}

TEST_F(MusicWndTest, DpiChangeTakesTheSuggestedRectangle) {
  MusicWnd music;
  Open(music, ThreeGroups(0));
  const RECT suggested{100, 50, 100 + 554, 50 + 414};
  music.SendMessage(WM_DPICHANGED, 144 | (144 << 16), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(music.GetPaintManager().GetDPIObj()->GetDPI(), 144);
  const SIZE client = music.GetHost()->GetClientSize();
  EXPECT_EQ(client.cx, 554);
  EXPECT_EQ(client.cy, 414);
}

// A layout without the sliders, or without a group option: each operation
// that needs them stops with the trace and the window still closes.
class PartialMusicWnd : public MusicWnd {
 public:
  explicit PartialMusicWnd(std::string xml) : m_xml(std::move(xml)) {}
  CDuiString GetSkinFile() override { return m_xml; }

 private:
  std::string m_xml;
};

TEST_F(MusicWndTest, MissingControlsStopTheOperationAndTheWindowStillCloses) {
  const std::string noSliders =
      "<Window size=\"369,276\"><VerticalLayout>"
      "<Option name=\"audio_select_tab1\" group=\"g\"/><Option name=\"audio_select_tab2\" group=\"g\"/>"
      "<Option name=\"audio_select_tab3\" group=\"g\"/><Option name=\"audio_select_tab4\" group=\"g\"/>"
      "<Button name=\"closebtn\"/></VerticalLayout></Window>";
  const std::string noThirdGroup =
      "<Window size=\"369,276\"><VerticalLayout>"
      "<Option name=\"audio_select_tab1\" group=\"g\"/><Option name=\"audio_select_tab2\" group=\"g\"/>"
      "<Option name=\"audio_select_tab4\" group=\"g\"/>"
      "<Slider name=\"audio_r_slider\"/><Slider name=\"audio_g_slider\"/><Slider name=\"audio_b_slider\"/>"
      "<Button name=\"closebtn\"/></VerticalLayout></Window>";
  for (const std::string& xml : {noSliders, noThirdGroup}) {
    trace.Clear();
    PartialMusicWnd music(xml);
    ASSERT_NE(music.Create(nullptr, "  ", 0x90000000, 0x80, 0, 0, 369, 276), nullptr);
    music.SetAudioLightInfo(ThreeGroups(1));
    platform::ProcessPendingMessages();
    EXPECT_TRUE(trace.Contains("GetAudioLightInfo control is NULL"));
    trace.Clear();
    music.ShowStyleColour(1, 2, 3);
    EXPECT_EQ(music.GetSelectedStyle(), 0);
    music.GetPaintManager().InjectClick(music.GetPaintManager().FindControl("audio_select_tab2"));
    if (music.GetPaintManager().FindControl("audio_r_slider"))
      ClickSliderAt(music, "audio_r_slider", 5);
    EXPECT_TRUE(trace.Contains("GetAudioLightInfo control is NULL"));
    EXPECT_EQ(music.GetAudioLightInfo().colours[1].red, 4);  // nothing stored
    music.GetPaintManager().InjectClick(music.GetPaintManager().FindControl("closebtn"));
    EXPECT_EQ(music.ShowModal(), 0u);
  }
}

}  // namespace
