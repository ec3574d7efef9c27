#include "music/MusicWnd.h"

#include <utility>

#include "dui/control/CEditUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/CControlUI.h"
#include "dui/core/CResourceManager.h"
#include "dui/window/ChildSysCommand.h"
#include "dui/window/ChildWindowDpi.h"
#include "dui/window/DefaultKeyEvent.h"
#include "dui/window/LanguageChangedMessage.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"

using namespace DuiLib;
namespace xml = skin::music_xml;

namespace {

constexpr std::array<const char*, kAudioStyleCount> kOptionNames = {
    xml::audio_select_tab1, xml::audio_select_tab2, xml::audio_select_tab3, xml::audio_select_tab4};
constexpr std::array<const char*, kAudioStyleCount> kEditNames = {
    xml::audio_edit_name1, xml::audio_edit_name2, xml::audio_edit_name3, xml::audio_edit_name4};
// The stored default names: what an emptied name edit stores. Stored files
// keep them whatever the language; the window shows them translated.
constexpr std::array<const char*, kAudioStyleCount> kDefaultNames = {"第一组", "第二组", "第三组",
                                                                   "第四组"};
constexpr std::array<const char*, kAudioStyleCount> kDefaultNameTextIds = {
    "music_group_1_text", "music_group_2_text", "music_group_3_text", "music_group_4_text"};
constexpr const char* kControlMissing = "GetAudioLightInfo control is NULL";

// The group of a control name among `names`, compared without case; -1 when none.
int GroupOf(const CDuiString& name, const std::array<const char*, kAudioStyleCount>& names) {
  for (int i = 0; i < kAudioStyleCount; ++i)
    if (name.CompareNoCase(names[i]) == 0) return i;
  return -1;
}

// A group's default name in the current language; the stored default when
// the language file has no text for it.
CDuiString ShownDefaultName(int group) {
  const CDuiString text = CResourceManager::GetInstance()->GetText(kDefaultNameTextIds[group]);
  return text.IsEmpty() || text == kDefaultNameTextIds[group] ? CDuiString(kDefaultNames[group])
                                                              : text;
}

// What a name edit stores for the text it shows.
CDuiString StoredName(int group, const CDuiString& shown) {
  return shown.IsEmpty() || shown == ShownDefaultName(group) ? CDuiString(kDefaultNames[group])
                                                             : shown;
}

}  // namespace

MusicWnd::MusicWnd() {
  // A close that names no result (the main window's, the window manager's) cancels.
  m_nCloseCode = 0;
  AddNotifyHandler(DUI_MSGTYPE_ITEMSELECT, [this](TNotifyUI& msg) { OnItemSelect(msg); });
  AddNotifyHandler(DUI_MSGTYPE_SELECTCHANGED, [this](TNotifyUI& msg) { OnSelectChanged(msg); });
  AddNotifyHandler(DUI_MSGTYPE_WINDOWINIT, [this](TNotifyUI& msg) { OnWindowInit(msg); });
  AddNotifyHandler(DUI_MSGTYPE_VALUECHANGED, [this](TNotifyUI& msg) { OnValueChanged(msg); });
  AddNotifyHandler(DUI_MSGTYPE_MOVEVALUECHANGED, [this](TNotifyUI& msg) { OnSliderMoved(msg); });
  // "click" reaches OnClick through the base window's own routing.
}

MusicWnd::~MusicWnd() = default;

void MusicWnd::InitWindow() {
  m_pCloseBtn = m_pm.FindControl(xml::closebtn);
  m_pMaxBtn = m_pm.FindControl(xml::maxbtn);
  m_pRestoreBtn = m_pm.FindControl(xml::restorebtn);
}

void MusicWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_KILLFOCUS) OnNameEditKillFocus(msg);
  WindowImplBase::Notify(msg);
}

LRESULT MusicWnd::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
  bHandled = false;
  if (uMsg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE))
    return ResponseDefaultKeyEvent(*this, wParam, bHandled);
  return 0;
}

void MusicWnd::SetDPI(int dpi) {
  if (dpi == m_nDPI) return;
  m_nDPI = ChildWindowDpi(dpi, "SET_WND DPI SET ERROR");
  m_pm.SetDPI(m_nDPI);
}

bool MusicWnd::FindGroupOptions() {
  for (int i = 0; i < kAudioStyleCount; ++i) {
    if (!m_pStyleOptions[i])
      m_pStyleOptions[i] = dynamic_cast<COptionUI*>(m_pm.FindControl(kOptionNames[i]));
    if (!m_pStyleOptions[i]) {
      DebugOutput(kControlMissing);
      return false;
    }
  }
  return true;
}

bool MusicWnd::FindSliders() {
  auto find = [this](CSliderUI*& slider, const char* name) {
    if (!slider) slider = dynamic_cast<CSliderUI*>(m_pm.FindControl(name));
    return slider != nullptr;
  };
  const bool found = find(m_pRedSlider, xml::audio_r_slider) &
                     find(m_pGreenSlider, xml::audio_g_slider) &
                     find(m_pBlueSlider, xml::audio_b_slider);
  if (!found) DebugOutput(kControlMissing);
  return found;
}

void MusicWnd::ShowSliderValues() {
  const std::pair<CSliderUI*, const char*> pairs[] = {{m_pRedSlider, xml::audio_r_value},
                                                       {m_pGreenSlider, xml::audio_g_value},
                                                       {m_pBlueSlider, xml::audio_b_value}};
  for (const auto& [slider, label] : pairs) {
    CControlUI* text = m_pm.FindControl(label);
    if (slider && text) text->SetText(std::to_string(slider->GetValue()));
  }
}

int MusicWnd::GetSelectedStyle() {
  if (!FindGroupOptions()) return 0;
  for (int i = 0; i < kAudioStyleCount; ++i)
    if (m_pStyleOptions[i]->IsSelected()) return i;
  return 0;
}

void MusicWnd::ShowStyleColour(int red, int green, int blue) {
  if (!FindSliders()) return;
  m_pRedSlider->SetValue(red);
  m_pGreenSlider->SetValue(green);
  m_pBlueSlider->SetValue(blue);
  ShowSliderValues();
}

void MusicWnd::OnWindowInit(TNotifyUI&) {
  if (!FindSliders()) return;
  for (CSliderUI* slider : {m_pRedSlider, m_pGreenSlider, m_pBlueSlider}) {
    slider->SetMinValue(0);
    slider->SetMaxValue(9);
  }
  ShowSliderValues();
  if (!FindGroupOptions()) return;
  const int style = m_AudioStyleInfo.nAudioStyle;
  for (int i = 0; i < kAudioStyleCount; ++i) m_pStyleOptions[i]->Selected(i == style, false);
  if (style < kAudioStyleCount) {
    const AudioStyleInfo::Colour& colour = m_AudioStyleInfo.colours[style];
    ShowStyleColour(colour.red, colour.green, colour.blue);
  }
  for (int i = 0; i < kAudioStyleCount; ++i) {
    m_shownDefaults[i] = ShownDefaultName(i);
    const CDuiString& stored = m_AudioStyleInfo.names[i];
    if (CControlUI* edit = m_pm.FindControl(kEditNames[i]))
      edit->SetText(stored == kDefaultNames[i] ? m_shownDefaults[i] : stored);
  }
}

void MusicWnd::OnSelectChanged(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const int group = GroupOf(msg.pSender->GetName(), kOptionNames);
  if (group < 0) return;
  m_AudioStyleInfo.nAudioStyle = static_cast<uint8_t>(group);
  const AudioStyleInfo::Colour& colour = m_AudioStyleInfo.colours[group];
  ShowStyleColour(colour.red, colour.green, colour.blue);
}

void MusicWnd::OnValueChanged(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  uint8_t AudioStyleInfo::Colour::*level = nullptr;
  if (name == xml::audio_r_slider)
    level = &AudioStyleInfo::Colour::red;
  else if (name == xml::audio_g_slider)
    level = &AudioStyleInfo::Colour::green;
  else if (name == xml::audio_b_slider)
    level = &AudioStyleInfo::Colour::blue;
  else
    return;
  if (!FindSliders() || !FindGroupOptions()) return;
  const auto* slider = static_cast<CSliderUI*>(msg.pSender->GetInterface("Slider"));
  if (!slider) return;
  m_AudioStyleInfo.colours[GetSelectedStyle()].*level = static_cast<uint8_t>(slider->GetValue());
  ShowSliderValues();
}

void MusicWnd::OnSliderMoved(TNotifyUI&) { ShowSliderValues(); }

void MusicWnd::OnNameEditKillFocus(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const int group = GroupOf(msg.pSender->GetName(), kEditNames);
  if (group < 0) return;
  const CDuiString text = msg.pSender->GetText();
  if (text.IsEmpty()) msg.pSender->SetText(ShownDefaultName(group));
  m_AudioStyleInfo.names[group] = StoredName(group, text);
}

void MusicWnd::ShowDefaultNamesInLanguage() {
  for (int i = 0; i < kAudioStyleCount; ++i) {
    const CDuiString previous = std::exchange(m_shownDefaults[i], ShownDefaultName(i));
    CControlUI* edit = m_pm.FindControl(kEditNames[i]);
    if (edit && edit->GetText() == previous) edit->SetText(m_shownDefaults[i]);
  }
}

void MusicWnd::OnClick(TNotifyUI& msg) {
  if (!msg.pSender) return;
  if (msg.pSender == m_pCloseBtn)
    Close(0);
  else if (msg.pSender->GetName() == xml::okbtn)
    Close(1);
}

LRESULT MusicWnd::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  return ResponseChildSysCommand(*this, m_pMaxBtn, m_pRestoreBtn, uMsg, wParam, lParam,
                                 bHandled);
}

LRESULT MusicWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  bHandled = false;
  if (uMsg == WM_TIMER && wParam == 1) {
    KillTimer(1);
  } else if (uMsg == UWM_LANGUAGE_CHANGED_MSG) {
    ShowDefaultNamesInLanguage();
  } else if (uMsg == WM_DPICHANGED) {
    m_nDPI = LOWORD(wParam);
    m_pm.SetDPI(m_nDPI);
    m_pm.ResetDPIAssets();
    if (const auto* suggested = reinterpret_cast<const RECT*>(lParam); suggested && GetHost()) {
      GetHost()->MoveTo({suggested->left, suggested->top});
      GetHost()->SetClientSize(
          {suggested->right - suggested->left, suggested->bottom - suggested->top});
      m_pm.SetClientSize(GetHost()->GetClientSize());
    }
    if (CControlUI* root = m_pm.GetRoot()) root->NeedUpdate();
  }
  return 0;
}
