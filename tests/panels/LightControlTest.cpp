// The lighting panel built from the program's LightControl.xml: its layout
// rule, its record setters and getters, its music-lighting record, and a
// trimmed skin that lacks most of its controls.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "dui/control/CButtonUI.h"
#include "dui/control/CColorPaletteUI.h"
#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CListElementUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "dui/layout/CTabLayoutUI.h"
#include "panels/CLightControlUI.h"
#include "panels/RegisterPanels.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/TraceCapture.h"

using namespace DuiLib;

namespace {

std::string PanelMarkup() {
  std::ifstream in(controlstest::SkinFolder() + "XML/CustomControlXML/LightControl.xml");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Panel {
  explicit Panel(const std::string& markup = PanelMarkup()) : page((RegisterPanelControls(), markup)) {
    panel = dynamic_cast<CLightControlUI*>(page.root);
  }
  template <typename T = CControlUI>
  T* Find(const char* name) {
    return page.Find<T>(name);
  }
  LightModeConfig Modes(int count) {
    LightModeConfig config;
    for (int i = 0; i < count; ++i) {
      config.names.push_back(("light_mode_" + std::to_string(i) + "_text").c_str());
      config.visible.push_back(1);
    }
    return config;
  }

  controlstest::Page page;
  CLightControlUI* panel = nullptr;
};

// What the layout rule decides, as letters: enabled controls (E effect
// layout, G "light_color_layout", c multicolour check, C colour layout,
// P palette layout, D direction, B brightness, S speed) and shown ones
// (s speed, z ZZCC combo, u custom groups, a music mode, m same-mode button).
std::string Enabled(Panel& p) {
  std::string letters;
  const std::pair<char, const char*> controls[] = {
      {'E', "lighteffect_layout"}, {'G', "light_color_layout"}, {'c', "deng_7color_check"},
      {'C', "deng_color_layout"},  {'P', "colorpallet_layout"}, {'D', "deng_fx_layout"},
      {'B', "deng_light_layout"},  {'S', "deng_speed_layout"}};
  for (const auto& [letter, name] : controls)
    if (p.Find(name)->IsEnabled()) letters += letter;
  return letters;
}

std::string Shown(Panel& p) {
  std::string letters;
  const std::pair<char, const char*> controls[] = {{'s', "deng_speed_layout"},
                                                   {'z', "light_combo_ZZCCmodeSelectLayout"},
                                                   {'u', "lightcustom_layout"},
                                                   {'a', "light_combo_AudiomodeSelectLayout"},
                                                   {'m', "deng_same_mode"}};
  for (const auto& [letter, name] : controls)
    if (p.Find(name)->IsVisible()) letters += letter;
  return letters;
}

constexpr const char* kRtl = "light_set_right_to_left_text";
constexpr const char* kLtr = "light_set_left_to_right_text";
constexpr const char* kUp = "light_set_up_to_down_text";
constexpr const char* kDown = "light_set_down_to_up_text";

// Rows from the lighting panel's rule tables, applied in this order on one
// panel: the cells a rule leaves alone show what the row before set.
TEST(LightControlTest, LayoutRuleByDeviceTypeAndMode) {
  struct Case {
    const char* name;
    int type, mode, sync;
    const char* enabled;
    const char* shown;
    int page;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {"keyboard 0 all off", 1, 0, 0, "EG", "s", 0, kRtl, kLtr},
      {"keyboard 19 all off", 1, 19, 0, "EG", "s", 0, kRtl, kLtr},
      {"keyboard 31 all off", 1, 31, 0, "EG", "s", 0, kRtl, kLtr},
      {"keyboard 1", 1, 1, 0, "EGcCPDBS", "s", 0, kRtl, kLtr},
      {"keyboard 17 hides speed, shows ZZCC", 1, 17, 0, "EBS", "z", 0, kRtl, kLtr},
      {"keyboard 1 after 17 shows speed", 1, 1, 0, "EGcCPDBS", "s", 0, kRtl, kLtr},
      {"keyboard 3 clockwise", 1, 3, 0, "EGcCPDBS", "s", 0, "light_set_clockwise_text",
       "light_set_anticlockwise_text"},
      {"keyboard 21", 1, 21, 0, "EGcCPDBS", "s", 0, kUp, kDown},
      {"keyboard 12", 1, 12, 0, "EGDBS", "s", 0, kDown, kUp},
      {"keyboard 18 inside out", 1, 18, 0, "EDB", "s", 0, "light_set_outside_to_inside_text",
       "light_set_inside_to_outside_text"},
      {"keyboard 6", 1, 6, 0, "EGcCPB", "s", 0, kRtl, kLtr},
      {"keyboard 7", 1, 7, 0, "EGcCPBS", "s", 0, kRtl, kLtr},
      {"keyboard 4", 1, 4, 0, "EBS", "s", 0, kRtl, kLtr},
      {"keyboard 27", 1, 27, 0, "EGBS", "s", 0, kRtl, kLtr},
      {"keyboard 20 custom groups", 1, 20, 0, "EGCPB", "u", 0, kRtl, kLtr},
      {"keyboard 29 music page", 1, 29, 0, "EGcCPDB", "a", 1, kRtl, kLtr},
      {"keyboard 30", 1, 30, 0, "EB", "s", 0, kRtl, kLtr},
      {"keyboard 28", 1, 28, 0, "EG", "s", 0, kRtl, kLtr},
      {"keyboard 5 with sync: no button", 1, 5, 1, "EGcCPBS", "s", 0, kRtl, kLtr},
      {"mouse 11 music page", 2, 11, 0, "EGcCPDB", "a", 1, kDown, kUp},
      {"mouse 0 after 11", 2, 0, 0, "EGcCPDBS", "s", 0, kDown, kUp},
      {"mouse 3", 2, 3, 0, "EGCPB", "s", 0, kDown, kUp},
      {"mouse 9", 2, 9, 0, "EG", "s", 0, kDown, kUp},
      {"mouse 2 with sync: no button", 2, 2, 1, "EGcCPBS", "s", 0, kDown, kUp},
      // The hub keeps direction from the mouse row before.
      {"hub 1", 5, 1, 1, "EGCPB", "s", 0, kDown, kUp},
      {"hub 4", 5, 4, 1, "EGBS", "s", 0, kDown, kUp},
      {"pad 0 with sync", 3, 0, 1, "EGcCPDBS", "s", 0, kDown, kUp},
      {"pad 1 with sync", 3, 1, 1, "EGBS", "sm", 0, kDown, kUp},
      {"pad 2 with sync", 3, 2, 1, "EGcCPBS", "sm", 0, kDown, kUp},
      {"pad 3 with sync", 3, 3, 1, "EGCPB", "sm", 0, kDown, kUp},
      {"pad 4 with sync", 3, 4, 1, "EGcCPBS", "sm", 0, kDown, kUp},
      {"pad 8 with sync", 3, 8, 1, "EG", "sm", 0, kDown, kUp},
      {"pad 5 with sync", 3, 5, 1, "EG", "s", 0, kDown, kUp},
      {"pad 9 with sync", 3, 9, 1, "EG", "s", 0, kDown, kUp},
      {"pad 2 without sync", 3, 2, 0, "EGcCPBS", "s", 0, kDown, kUp},
      {"headset 4 with sync", 7, 4, 1, "EGcCPBS", "sm", 0, kDown, kUp},
      {"headset 4 type 4 mode 1", 4, 1, 1, "EGBS", "sm", 0, kDown, kUp},
      {"headset 7 without sync", 7, 7, 0, "EG", "s", 0, kDown, kUp},
      // No rule: the state stays as the row before left it.
      {"type 6 changes nothing", 6, 1, 0, "EG", "s", 0, kDown, kUp},
  };
  Panel p;
  ASSERT_NE(p.panel, nullptr);
  auto* tabs = p.Find<CTabLayoutUI>("light_color_tablayout");
  int sync = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.sync != sync) p.panel->SetSynchroMode(c.sync);
    sync = c.sync;
    p.panel->UpdateLayout(c.type, c.mode);
    EXPECT_EQ(Enabled(p), c.enabled);
    EXPECT_EQ(Shown(p), c.shown);
    EXPECT_EQ(tabs->GetCurSel(), c.page);
    EXPECT_EQ(p.Find("deng_FXL_check")->GetText(), c.left);
    EXPECT_EQ(p.Find("deng_FXR_check")->GetText(), c.right);
  }
}

TEST(LightControlTest, SynchroFlagKeepsItsLowByteAndReappliesTheLayout) {
  Panel p;
  p.panel->SetDeviceType(3);
  p.panel->InitModeList(p.Modes(9));
  p.panel->SelectMode(2);
  EXPECT_FALSE(p.Find("deng_same_mode")->IsVisible());
  p.panel->SetSynchroMode(0x101);
  EXPECT_EQ(p.panel->GetSynchroMode(), 1);
  EXPECT_TRUE(p.Find("deng_same_mode")->IsVisible());
  p.panel->SetSynchroMode(0x100);  // low byte 0
  EXPECT_FALSE(p.Find("deng_same_mode")->IsVisible());
}

TEST(LightControlTest, ModeListItemsAndSliderMaxima) {
  Panel p;
  LightModeConfig config;
  config.names = {"light_mode_0_text", "light_mode_1_text", "light_mode_2_text"};
  config.visible = {1, 0};  // the third has no flag: visible
  config.maxBrightness = 5;
  config.maxSpeed = 7;
  p.panel->InitModeList(config);
  p.panel->InitModeList(config);  // a second fill replaces the first
  auto* combo = p.Find<CComboUI>("light_combo_modeSelect");
  ASSERT_EQ(combo->GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    auto* item = dynamic_cast<CListLabelElementUI*>(combo->GetItemAt(i));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFixedHeight(), 30);
    EXPECT_EQ(item->GetUserData(), config.names[i]);
    EXPECT_TRUE(item->IsResourceText());
    EXPECT_EQ(item->IsVisible(), i != 1);
  }
  EXPECT_EQ(p.Find<CSliderUI>("deng_light_slider")->GetMaxValue(), 5);
  EXPECT_EQ(p.Find<CSliderUI>("deng_speed_slider")->GetMaxValue(), 7);
}

TEST(LightControlTest, SetLightInfoShowsTheRecordWithoutNotifying) {
  Panel p;
  p.panel->SetDeviceType(1);
  p.panel->InitModeList(p.Modes(31));
  LightInfo info;
  info.SelectItem = 17;
  info.Light = 3;
  info.Speed = 1;
  info.Fx = 1;
  info.MultiColor = 1;  // multicolour still shows the record's colour
  info.Red = 0x12;
  info.Green = 0x34;
  info.Blue = 0x56;
  info.ZZCCLedMode = 2;
  p.panel->SetLightInfo(info);
  EXPECT_EQ(p.panel->GetMode(), 17);
  EXPECT_EQ(p.panel->GetBrightness(), 3);
  EXPECT_EQ(p.panel->GetSpeed(), 1);
  EXPECT_EQ(p.panel->GetRedText(), "18");
  EXPECT_EQ(p.panel->GetGreenText(), "52");
  EXPECT_EQ(p.panel->GetBlueText(), "86");
  EXPECT_EQ(p.panel->GetPaletteColor(), 0xFF123456u);
  EXPECT_EQ(p.Find("deng_colordp_btn")->GetBkColor(), 0xFF123456u);
  EXPECT_EQ(p.panel->GetMultiColor(), 1);
  EXPECT_EQ(p.panel->GetZZCCMode(), 2);
  EXPECT_TRUE(p.Find<COptionUI>("deng_FXL_check")->IsSelected());
  EXPECT_FALSE(p.Find<COptionUI>("deng_FXR_check")->IsSelected());
  EXPECT_EQ(Shown(p), "z");  // mode 17's layout
  p.panel->SetDirection(0);
  EXPECT_FALSE(p.Find<COptionUI>("deng_FXL_check")->IsSelected());
  EXPECT_TRUE(p.Find<COptionUI>("deng_FXR_check")->IsSelected());
  EXPECT_TRUE(p.page.recorder.got.empty());

  // A profile's values beyond the lists: the "above" row, the slider's maximum.
  info.SelectItem = 200;
  info.Light = 9;
  p.panel->SetLightInfo(info);
  EXPECT_EQ(Enabled(p), "EG");
  EXPECT_EQ(p.panel->GetBrightness(), 4);
}

TEST(LightControlTest, PresetsAndDefaults) {
  Panel p;
  EXPECT_EQ(p.panel->GetPresetColor(5), 0xFF0000FFu);
  EXPECT_TRUE(p.panel->HasPresetColor(7));
  EXPECT_FALSE(p.panel->HasPresetColor(8));
  EXPECT_EQ(p.panel->GetPresetColor(8), 0u);
  EXPECT_EQ(p.panel->GetMode(), -1);  // an empty mode list
  EXPECT_EQ(p.panel->GetCustomMode(), -1);
  EXPECT_EQ(p.panel->GetAudioColorText(3), "");
}

AudioLightInfo Audio(uint8_t mode, uint8_t target, uint8_t seven) {
  AudioLightInfo info;
  info.AudioMode = mode;
  info.BkColorR = 1, info.BkColorG = 2, info.BkColorB = 3;
  info.FgColorR = 200, info.FgColorG = 100, info.FgColorB = 50;
  info.SevenColorFlags = seven;
  info.ColorTypeFlags = target;
  return info;
}

TEST(LightControlTest, MusicRecordShownAndReadBack) {
  Panel p;
  auto* bk = p.Find<COptionUI>("audio_BkColor_check");
  auto* fg = p.Find<COptionUI>("audio_FgColor_check");
  auto* seven = p.Find<COptionUI>("deng_7audiocolor_check");

  p.panel->SetAudioLightInfo(Audio(2, 1, 1));  // the foreground colour shown
  EXPECT_FALSE(bk->IsSelected());
  EXPECT_TRUE(fg->IsSelected());
  EXPECT_TRUE(seven->IsEnabled());
  EXPECT_TRUE(seven->IsSelected());
  EXPECT_EQ(p.panel->GetAudioColorText(0), "200");
  EXPECT_EQ(p.panel->GetAudioPaletteColor(), 0xFFC86432u);
  EXPECT_EQ(p.Find("deng_audiocolordp_btn")->GetBkColor(), 0xFFC86432u);
  EXPECT_TRUE(p.Find("light_audiocolor_layout")->IsEnabled());

  p.panel->SetAudioLightInfo(Audio(3, 0, 1));  // background; mode 3 locks the colours
  EXPECT_TRUE(bk->IsSelected());
  EXPECT_FALSE(seven->IsEnabled());
  EXPECT_EQ(p.panel->GetAudioColorText(2), "3");
  EXPECT_FALSE(p.Find("light_audiocolor_layout")->IsEnabled());
  EXPECT_FALSE(p.Find("audiocolorpallet_layout")->IsEnabled());
  EXPECT_TRUE(p.page.recorder.got.empty());

  // Neither option selected: the target stays, whichever it was.
  for (uint8_t target : {0, 1}) {
    SCOPED_TRACE(target);
    p.panel->SetAudioLightInfo(Audio(1, target, 0));
    bk->Selected(false, false);
    fg->Selected(false, false);
    EXPECT_EQ(p.panel->GetAudioLightInfo(0).ColorTypeFlags, target);
  }
  // The button's colour goes to the shown target.
  p.panel->SetAudioLightInfo(Audio(1, 0, 0));
  fg->Selected(true, false);
  bk->Selected(false, false);
  p.Find("deng_audiocolordp_btn")->SetBkColor(0xFF0A0B0C);
  const AudioLightInfo read = p.panel->GetAudioLightInfo(1);
  EXPECT_EQ(read.ColorTypeFlags, 1);
  EXPECT_EQ(read.FgColorR, 0x0A);
  EXPECT_EQ(read.FgColorB, 0x0C);
  EXPECT_EQ(read.BkColorR, 1);
  EXPECT_EQ(read.AudioMode, 1);
}

// A skin without the layouts, the edits and the music controls.
std::string TrimmedMarkup() {
  return R"(<Window><LightControl name="LightControlItem">
      <Combo name="light_combo_modeSelect"/>
      <Slider name="deng_speed_slider" min="0" max="2"/>
      <Option name="deng_FXL_check"/>
      <Button name="deng_same_mode"/>
    </LightControl></Window>)";
}

TEST(LightControlTest, TrimmedSkinRunsEveryOperationAndTracesEachMissingGroupOnce) {
  testsupport::TraceCapture trace;
  Panel p(TrimmedMarkup());
  ASSERT_NE(p.panel, nullptr);
  p.panel->SetDeviceType(1);
  p.panel->InitModeList(p.Modes(31));
  EXPECT_EQ(p.Find<CSliderUI>("deng_speed_slider")->GetMaxValue(), 2);  // no brightness slider
  LightInfo info;
  info.SelectItem = 17;
  for (int i = 0; i < 3; ++i) p.panel->SetLightInfo(info);
  EXPECT_EQ(p.panel->GetMode(), 17);
  EXPECT_EQ(trace.Count("\"deng_speed_layout\""), 1u);
  EXPECT_EQ(trace.Count("\"lighteffect_layout\""), 1u);
  EXPECT_EQ(p.panel->GetBrightness(), 0);
  EXPECT_EQ(p.panel->GetRedText(), "");
  EXPECT_EQ(p.panel->GetPaletteColor(), 0xFF000000u);
  EXPECT_EQ(p.panel->GetZZCCMode(), -1);
  EXPECT_EQ(p.panel->GetMultiColor(), 0);
  p.panel->SetDirection(1);  // one option only: nothing
  EXPECT_FALSE(p.Find<COptionUI>("deng_FXL_check")->IsSelected());

  p.panel->SetAudioLightInfo(Audio(2, 1, 1));
  EXPECT_TRUE(trace.Contains(" SetAudioLightInfo control is NULL"));
  const AudioLightInfo kept = p.panel->GetAudioLightInfo(1);
  EXPECT_TRUE(trace.Contains("GetAudioLightInfo control is NULL"));
  EXPECT_EQ(kept.AudioMode, 0);  // the record stored at construction
  EXPECT_EQ(p.panel->GetAudioColorText(1), "");
  EXPECT_TRUE(trace.Contains("GetLightAudioColor control is NULL"));
  EXPECT_EQ(p.panel->GetAudioPaletteColor(), 0xFF000000u);
  EXPECT_EQ(p.panel->GetAudioColorOptionColor(2), 0u);
  EXPECT_TRUE(trace.Contains("audiocolor_option_2"));
}

}  // namespace
