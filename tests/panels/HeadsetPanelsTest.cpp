// The headset's equaliser, microphone and voice-changer panels built from the
// program's layouts: start values, setters that never notify, the custom
// equaliser list, and skins that lack each child in turn.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "device/headset/BuiltinEqPresets.h"
#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CListElementUI.h"
#include "dui/control/COptionUI.h"
#include "panels/CMagicControlUI.h"
#include "panels/CVoice6533ControlUI.h"
#include "panels/RegisterPanels.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace DuiLib;

namespace {

std::string Layout(const char* file) {
  std::ifstream in(controlstest::SkinFolder() + "XML/CustomControlXML/" + file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The layout with the control named `name` taken out (its element only).
std::string Without(std::string markup, const std::string& name) {
  const std::regex element("<[A-Za-z]+ name=\"" + name + "\"[^>]*/>");
  return std::regex_replace(markup, element, "");
}

template <typename Panel>
struct Fixture {
  explicit Fixture(const std::string& markup) : page((RegisterPanelControls(), markup)) {
    panel = dynamic_cast<Panel*>(page.root);
  }
  template <typename T = CControlUI>
  T* Find(const char* name) {
    return page.Find<T>(name);
  }
  bool Selected(const std::string& name) {
    auto* option = page.Find<COptionUI>(name.c_str());
    return option != nullptr && option->IsSelected();
  }
  controlstest::Page page;
  Panel* panel = nullptr;
};

using Voice = Fixture<CVoice6533ControlUI>;
using Magic = Fixture<CMagicControlUI>;

std::string SelectedPresets(Voice& v) {
  std::string selected;
  for (int n = 1; n <= 13; ++n)
    if (v.Selected("6533_eq_option_" + std::to_string(n))) selected += std::to_string(n) + " ";
  return selected;
}

TEST(HeadsetPanels, StartValuesAndInterfaces) {
  Voice v(Layout("Voice6533Control.xml"));
  ASSERT_NE(v.panel, nullptr);
  EXPECT_EQ(v.panel->GetDeviceType(), 0);
  EXPECT_EQ(v.panel->GetSelectedEqPreset(), 0);
  EXPECT_EQ(v.panel->GetSelectedCustomEq(), -1);
  EXPECT_EQ(v.panel->GetCustomEqCount(), 0);
  EXPECT_EQ(v.panel->GetInterface(IVoicePanel::kInterfaceName), static_cast<IVoicePanel*>(v.panel));
  Magic m(Layout("MagicControl.xml"));
  ASSERT_NE(m.panel, nullptr);
  EXPECT_EQ(m.panel->GetSelectedMagicOption(), 0);
  EXPECT_FALSE(m.panel->IsMagicEnabled());
  EXPECT_EQ(m.panel->GetInterface(IMagicPanel::kInterfaceName), static_cast<IMagicPanel*>(m.panel));
}

TEST(HeadsetPanels, PresetChoiceStoresOnlyKnownOptionsAndNeverNotifies) {
  Voice v(Layout("Voice6533Control.xml"));
  const std::pair<int, int> cases[] = {{5, 5}, {13, 13}, {14, 0}, {0, 0}, {-1, 0}, {1, 1}};
  for (const auto& [given, stored] : cases) {
    v.panel->SelectEqPreset(given);
    EXPECT_EQ(v.panel->GetSelectedEqPreset(), stored) << given;
    EXPECT_EQ(SelectedPresets(v), stored ? std::to_string(stored) + " " : "") << given;
  }
  v.panel->SetMicInChecked(true);
  v.panel->SetMicMoniterChecked(true);
  v.panel->SetMicInLevel(57);
  v.panel->SetMicMoniterLevel(33);
  v.panel->SetEqBandValue(3, -7);
  v.panel->EnableCustomEq(true);
  EXPECT_TRUE(v.Selected("6533_MicIn_option"));
  EXPECT_TRUE(v.Selected("6533_MicMoniter_option"));
  EXPECT_EQ(v.panel->GetMicInLevel(), 57);
  EXPECT_EQ(v.panel->GetMicMoniterLevel(), 33);
  EXPECT_EQ(v.panel->GetEqBandValue(3), -7);
  EXPECT_TRUE(v.Find("custom_eq_option_layout")->IsEnabled());
  EXPECT_EQ(v.panel->GetEqBandValue(12), -1);  // no such slider
  v.panel->SetEqBandValue(12, 4);
  EXPECT_TRUE(v.page.recorder.got.empty()) << v.page.recorder.got.front();
}

TEST(HeadsetPanels, EveryBuiltinPresetGainRoundTrips) {
  Voice v(Layout("Voice6533Control.xml"));
  for (const auto& preset : BuiltinEqPresets) {
    for (int band = 0; band < kEqBandCount; ++band) {
      v.panel->SetEqBandValue(band, preset[band]);
      EXPECT_EQ(v.panel->GetEqBandValue(band), preset[band]) << band;
    }
  }
}

TEST(HeadsetPanels, CustomListKeepsNamesLiteralAndRemovesWithoutNotifying) {
  Voice v(Layout("Voice6533Control.xml"));
  const char* names[] = {"message_text_5", "<b>x</b>", "100%", "Ärger"};
  for (const char* name : names) v.panel->AddCustomEq(name);
  auto* combo = v.Find<CComboUI>("custom_eq_name_combo");
  ASSERT_EQ(v.panel->GetCustomEqCount(), 4);
  for (int i = 0; i < 4; ++i) {
    CControlUI* row = combo->GetItemAt(i);
    EXPECT_EQ(v.panel->GetCustomEqNameAt(i), names[i]);
    EXPECT_EQ(row->GetUserData(), names[i]);
    EXPECT_FALSE(row->IsResourceText());
    EXPECT_EQ(row->GetFixedHeight(), 30);
    EXPECT_NE(dynamic_cast<CListLabelElementUI*>(row), nullptr);
  }
  EXPECT_EQ(v.panel->GetCustomEqNameAt(4), "");
  EXPECT_EQ(v.panel->GetCustomEqNameAt(-1), "");

  v.panel->SetCustomEqName("typed");
  v.panel->SelectCustomEq(2);
  EXPECT_EQ(v.panel->GetSelectedCustomEq(), 2);
  EXPECT_EQ(v.panel->GetCustomEqName(), "");
  v.panel->RemoveCustomEqAt(0);  // a row above: the selection follows its name
  EXPECT_EQ(v.panel->GetSelectedCustomEq(), 1);
  EXPECT_EQ(combo->GetText(), "100%");
  v.panel->RemoveCustomEqAt(1);  // the selected row: none is left selected
  EXPECT_EQ(v.panel->GetSelectedCustomEq(), -1);
  v.panel->SelectCustomEq(7);  // beyond the rows
  EXPECT_EQ(v.panel->GetSelectedCustomEq(), -1);
  v.panel->SelectCustomEq(0);
  v.panel->SelectCustomEq(-1);
  EXPECT_EQ(v.panel->GetSelectedCustomEq(), -1);
  v.panel->RemoveAllCustomEq();
  EXPECT_EQ(v.panel->GetCustomEqCount(), 0);
  EXPECT_TRUE(v.page.recorder.got.empty()) << v.page.recorder.got.front();
}

TEST(HeadsetPanels, VoiceChangerStoresOnlyKnownVoicesAndNeverNotifies) {
  Magic m(Layout("MagicControl.xml"));
  auto voices = [&] {
    std::string selected;
    for (int n = 1; n <= 4; ++n)
      if (m.Selected("magic_option_" + std::to_string(n))) selected += std::to_string(n);
    return selected;
  };
  const std::pair<int, int> cases[] = {{3, 3}, {0, 0}, {4, 4}, {5, 0}, {-2, 0}, {1, 1}};
  for (const auto& [given, stored] : cases) {
    m.panel->SelectMagicOption(given);
    EXPECT_EQ(m.panel->GetSelectedMagicOption(), stored) << given;
    EXPECT_EQ(voices(), stored ? std::to_string(stored) : "") << given;
  }
  m.panel->SetMagicEnable(true);
  EXPECT_TRUE(m.panel->IsMagicEnabled());
  EXPECT_TRUE(m.Find("magic_option_layout")->IsEnabled());
  m.panel->SetMagicEnable(false);
  EXPECT_FALSE(m.panel->IsMagicEnabled());
  EXPECT_FALSE(m.Find("magic_option_layout")->IsEnabled());
  m.panel->EnableMagicLayout(true);
  EXPECT_FALSE(m.panel->IsMagicEnabled());
  EXPECT_TRUE(m.Find("magic_option_layout")->IsEnabled());
  EXPECT_TRUE(m.page.recorder.got.empty()) << m.page.recorder.got.front();
}

// Each named child taken out in turn: every operation still runs and the
// getters give their empty answers.
TEST(HeadsetPanels, MissingChildrenGiveNeutralResults) {
  const char* voiceChildren[] = {"custom_eq_option_layout", "custom_eq_name_edit",
                                 "custom_eq_name_combo",    "6533_MicIn_option",
                                 "6533_MicMoniter_option",  "6533_MicIn_slider",
                                 "6533_MicMoniter_slider",  "6533_eq_hz_slider_3",
                                 "6533_eq_option_5"};
  for (const char* child : voiceChildren) {
    std::string markup = Layout("Voice6533Control.xml");
    if (std::string(child) == "custom_eq_option_layout")
      markup = std::regex_replace(markup, std::regex("name=\"custom_eq_option_layout\""), "");
    else
      markup = Without(markup, child);
    Voice v(markup);
    ASSERT_NE(v.panel, nullptr) << child;
    ASSERT_EQ(v.Find(child), nullptr) << child;
    v.panel->EnableCustomEq(true);
    v.panel->SelectEqPreset(5);
    v.panel->SetMicInChecked(true);
    v.panel->SetMicMoniterChecked(true);
    v.panel->SetMicInLevel(40);
    v.panel->SetMicMoniterLevel(40);
    v.panel->SetEqBandValue(3, 2);
    v.panel->SetCustomEqName("n");
    v.panel->AddCustomEq("a");
    v.panel->SelectCustomEq(0);
    const std::string name = child;
    EXPECT_EQ(v.panel->GetSelectedEqPreset(), 5) << child;
    EXPECT_EQ(v.panel->GetMicInLevel(), name == "6533_MicIn_slider" ? -1 : 40);
    EXPECT_EQ(v.panel->GetMicMoniterLevel(), name == "6533_MicMoniter_slider" ? -1 : 40);
    EXPECT_EQ(v.panel->GetEqBandValue(3), name == "6533_eq_hz_slider_3" ? -1 : 2);
    EXPECT_EQ(v.panel->GetCustomEqCount(), name == "custom_eq_name_combo" ? 0 : 1);
    EXPECT_EQ(v.panel->GetSelectedCustomEq(), name == "custom_eq_name_combo" ? -1 : 0);
    EXPECT_EQ(v.panel->GetCustomEqNameAt(0), name == "custom_eq_name_combo" ? "" : "a");
    EXPECT_EQ(v.panel->GetCustomEqName(), "");
    v.panel->RemoveCustomEqAt(0);
    v.panel->RemoveAllCustomEq();
  }
  for (const char* child : {"magic_enable_option", "magic_option_2"}) {
    Magic m(Without(Layout("MagicControl.xml"), child));
    ASSERT_NE(m.panel, nullptr);
    m.panel->SetMagicEnable(true);
    m.panel->SelectMagicOption(2);
    EXPECT_EQ(m.panel->IsMagicEnabled(), std::string(child) != "magic_enable_option");
    EXPECT_EQ(m.panel->GetSelectedMagicOption(), 2);
  }
  Magic m(std::regex_replace(Layout("MagicControl.xml"), std::regex("name=\"magic_option_layout\""), ""));
  m.panel->SetMagicEnable(true);
  m.panel->EnableMagicLayout(false);
  EXPECT_TRUE(m.panel->IsMagicEnabled());
}

}  // namespace
