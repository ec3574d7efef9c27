#include "panels/CLightControlUI.h"

#include <cstdio>

#include "dui/control/CButtonUI.h"
#include "dui/control/CColorPaletteUI.h"
#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CListElementUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "dui/layout/CTabLayoutUI.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"

using namespace DuiLib;

namespace {

namespace xml = skin::LightControl_xml;

constexpr int kModeItemHeight = 30;
constexpr const char* kEditNames[3] = {xml::deng_edit_R, xml::deng_edit_G, xml::deng_edit_B};
constexpr const char* kAudioEditNames[3] = {xml::deng_audioedit_R, xml::deng_audioedit_G,
                                            xml::deng_audioedit_B};

CDuiString Decimal(int value) {
  CDuiString text;
  text.Format("%d", value);
  return text;
}

DWORD PackColour(uint8_t red, uint8_t green, uint8_t blue) {
  return 0xFF000000u | (DWORD{red} << 16) | (DWORD{green} << 8) | DWORD{blue};
}

}  // namespace

CLightControlUI::~CLightControlUI() = default;

void* CLightControlUI::GetInterface(const CDuiString& name) {
  if (name == "LightControl") return this;
  if (name == ILightControl::kInterfaceName) return static_cast<ILightControl*>(this);
  return CHorizontalLayoutUI::GetInterface(name);
}

template <typename T>
T* CLightControlUI::Child(T*& cache, const char* name, const char* interfaceName) {
  if (cache == nullptr) {
    if (CControlUI* found = FindSubControl(name))
      cache = static_cast<T*>(found->GetInterface(interfaceName));
  }
  return cache;
}

CControlUI* CLightControlUI::Child(CControlUI*& cache, const char* name) {
  if (cache == nullptr) cache = FindSubControl(name);
  return cache;
}

CComboUI* CLightControlUI::ModeCombo() {
  return Child(m_pModeCombo, xml::light_combo_modeSelect, "Combo");
}

CEditUI* CLightControlUI::Edit(int channel) {
  return Child(m_pEdits[channel], kEditNames[channel], "Edit");
}

CEditUI* CLightControlUI::AudioEdit(int channel) {
  return Child(m_pAudioEdits[channel], kAudioEditNames[channel], "Edit");
}

void CLightControlUI::InitModeList(const LightModeConfig& config) {
  CComboUI* combo = ModeCombo();
  if (combo == nullptr) return;
  combo->RemoveAll();
  for (size_t i = 0; i < config.names.size(); ++i) {
    auto* item = new CListLabelElementUI;
    item->SetFixedHeight(kModeItemHeight);
    item->SetText(config.names[i]);
    item->SetUserData(config.names[i]);
    item->SetResourceText(true);
    // A flag list shorter than the names leaves the rest visible.
    item->SetVisible(i >= config.visible.size() || config.visible[i] != 0);
    combo->Add(item);
  }
  if (CSliderUI* light = Child(m_pLightSlider, xml::deng_light_slider, "Slider")) {
    light->SetMaxValue(config.maxBrightness);
    if (CSliderUI* speed = Child(m_pSpeedSlider, xml::deng_speed_slider, "Slider"))
      speed->SetMaxValue(config.maxSpeed);
  }
}

void CLightControlUI::SetLightInfo(const LightInfo& info) {
  SelectMode(info.SelectItem);
  SetBrightness(info.Light);
  SetSpeed(info.Speed);
  SetRedText(Decimal(info.Red));
  SetGreenText(Decimal(info.Green));
  SetBlueText(Decimal(info.Blue));
  const DWORD colour = PackColour(info.Red, info.Green, info.Blue);
  SetPaletteColor(colour);
  SetColorButton(colour);
  SetMultiColor(info.MultiColor);
  SelectZZCCMode(info.ZZCCLedMode);
  SetDirection(info.Fx);
  UpdateLayout(m_nDeviceType, info.SelectItem);
}

void CLightControlUI::SetSynchroMode(int flag) {
  m_nSynchroMode = flag & 0xFF;
  UpdateLayout(m_nDeviceType, GetMode());
}

void CLightControlUI::SelectMode(int mode) {
  if (CComboUI* combo = ModeCombo()) {
    combo->SelectItem1(mode, false, false);
    UpdateLayout(m_nDeviceType, mode);
  }
}

int CLightControlUI::GetMode() {
  CComboUI* combo = ModeCombo();
  return combo ? combo->GetCurSel() : -1;
}

void CLightControlUI::SelectCustomMode(int group) {
  if (CComboUI* combo = Child(m_pCustomCombo, xml::light_combo_custommodeSelect, "Combo"))
    combo->SelectItem1(group, false, false);
}

int CLightControlUI::GetCustomMode() {
  CComboUI* combo = Child(m_pCustomCombo, xml::light_combo_custommodeSelect, "Combo");
  return combo ? combo->GetCurSel() : -1;
}

void CLightControlUI::SelectZZCCMode(int mode) {
  if (CComboUI* combo = Child(m_pZZCCCombo, xml::light_combo_ZZCCmodeSelect, "Combo"))
    combo->SelectItem1(mode, false, false);
}

int CLightControlUI::GetZZCCMode() {
  CComboUI* combo = Child(m_pZZCCCombo, xml::light_combo_ZZCCmodeSelect, "Combo");
  return combo ? combo->GetCurSel() : -1;
}

void CLightControlUI::SetBrightness(int value) {
  if (CSliderUI* slider = Child(m_pLightSlider, xml::deng_light_slider, "Slider"))
    slider->SetValue(value);
}

int CLightControlUI::GetBrightness() {
  CSliderUI* slider = Child(m_pLightSlider, xml::deng_light_slider, "Slider");
  return slider ? slider->GetValue() : 0;
}

void CLightControlUI::SetSpeed(int value) {
  if (CSliderUI* slider = Child(m_pSpeedSlider, xml::deng_speed_slider, "Slider"))
    slider->SetValue(value);
}

int CLightControlUI::GetSpeed() {
  CSliderUI* slider = Child(m_pSpeedSlider, xml::deng_speed_slider, "Slider");
  return slider ? slider->GetValue() : 0;
}

void CLightControlUI::SetRedText(const CDuiString& text) {
  if (CEditUI* edit = Edit(0)) edit->SetText(text);
}

CDuiString CLightControlUI::GetRedText() {
  CEditUI* edit = Edit(0);
  return edit ? edit->GetText() : CDuiString();
}

void CLightControlUI::SetGreenText(const CDuiString& text) {
  if (CEditUI* edit = Edit(1)) edit->SetText(text);
}

CDuiString CLightControlUI::GetGreenText() {
  CEditUI* edit = Edit(1);
  return edit ? edit->GetText() : CDuiString();
}

void CLightControlUI::SetBlueText(const CDuiString& text) {
  if (CEditUI* edit = Edit(2)) edit->SetText(text);
}

CDuiString CLightControlUI::GetBlueText() {
  CEditUI* edit = Edit(2);
  return edit ? edit->GetText() : CDuiString();
}

void CLightControlUI::SetPaletteColor(DWORD color) {
  if (CColorPaletteUI* palette = Child(m_pPalette, xml::deng_Color_Pallet, "ColorPalette")) {
    palette->SetSelectColor(color);
    SetColorButton(color);
  }
}

DWORD CLightControlUI::GetPaletteColor() {
  CColorPaletteUI* palette = Child(m_pPalette, xml::deng_Color_Pallet, "ColorPalette");
  return palette ? palette->GetSelectColor() : 0xFF000000;
}

void CLightControlUI::SetColorButton(DWORD color) {
  if (CControlUI* button = Child(m_pColorButton, xml::deng_colordp_btn)) button->SetBkColor(color);
}

DWORD CLightControlUI::GetPresetColor(int n) {
  CControlUI* preset = FindSubControl(xml::color_option_.prefix + Decimal(n));
  return preset ? preset->GetBkColor() : 0;
}

bool CLightControlUI::HasPresetColor(int n) {
  return FindSubControl(xml::color_option_.prefix + Decimal(n)) != nullptr;
}

void CLightControlUI::SetMultiColor(int on) {
  if (COptionUI* check = Child(m_pMultiColor, xml::deng_7color_check, "Option"))
    check->Selected(on != 0, false);
}

int CLightControlUI::GetMultiColor() {
  COptionUI* check = Child(m_pMultiColor, xml::deng_7color_check, "Option");
  return check && check->IsSelected() ? 1 : 0;
}

void CLightControlUI::SetDirection(int left) {
  COptionUI* leftOption = Child(m_pLeft, xml::deng_FXL_check, "Option");
  COptionUI* rightOption = Child(m_pRight, xml::deng_FXR_check, "Option");
  if (leftOption == nullptr || rightOption == nullptr) return;
  leftOption->Selected(left != 0, false);
  rightOption->Selected(left == 0, false);
}

void CLightControlUI::ShowSameModeButton(int flag) {
  if (CControlUI* button = Child(m_pSameMode, xml::deng_same_mode))
    button->SetVisible(m_nSynchroMode != 0 && flag != 0);
}

void CLightControlUI::SetAudioLightInfo(const AudioLightInfo& info) {
  COptionUI* bk = Child(m_pAudioBk, xml::audio_BkColor_check, "Option");
  COptionUI* fg = Child(m_pAudioFg, xml::audio_FgColor_check, "Option");
  COptionUI* multi = Child(m_pAudioMultiColor, xml::deng_7audiocolor_check, "Option");
  CComboUI* mode = Child(m_pAudioModeCombo, xml::light_combo_audiomodeSelect, "Combo");
  CColorPaletteUI* palette =
      Child(m_pAudioPalette, xml::deng_audioColor_Pallet, "ColorPalette");
  CControlUI* button = Child(m_pAudioColorButton, xml::deng_audiocolordp_btn);
  CControlUI* colourLayout = Child(m_pAudioColorLayout, xml::light_audiocolor_layout);
  CControlUI* palletLayout = Child(m_pAudioPalletLayout, xml::audiocolorpallet_layout);
  if (!bk || !fg || !multi || !mode || !palette || !button || !colourLayout || !palletLayout ||
      !AudioEdit(0) || !AudioEdit(1) || !AudioEdit(2)) {
    DebugOutput(" SetAudioLightInfo control is NULL");
    return;
  }
  m_AudioLightInfo = info;
  mode->SelectItem1(info.AudioMode, false, false);
  const bool foreground = info.ColorTypeFlags != 0;
  bk->Selected(!foreground, false);
  fg->Selected(foreground, false);
  multi->SetEnabled(foreground);
  if (foreground) multi->Selected(info.SevenColorFlags != 0, false);
  const uint8_t red = foreground ? info.FgColorR : info.BkColorR;
  const uint8_t green = foreground ? info.FgColorG : info.BkColorG;
  const uint8_t blue = foreground ? info.FgColorB : info.BkColorB;
  AudioEdit(0)->SetText(Decimal(red));
  AudioEdit(1)->SetText(Decimal(green));
  AudioEdit(2)->SetText(Decimal(blue));
  const DWORD colour = PackColour(red, green, blue);
  palette->SetSelectColor(colour);
  button->SetBkColor(colour);
  const bool editable = info.AudioMode != 3;
  colourLayout->SetEnabled(editable);
  palletLayout->SetEnabled(editable);
}

AudioLightInfo CLightControlUI::GetAudioLightInfo(int takeButtonColour) {
  CComboUI* mode = Child(m_pAudioModeCombo, xml::light_combo_audiomodeSelect, "Combo");
  COptionUI* multi = Child(m_pAudioMultiColor, xml::deng_7audiocolor_check, "Option");
  COptionUI* bk = Child(m_pAudioBk, xml::audio_BkColor_check, "Option");
  COptionUI* fg = Child(m_pAudioFg, xml::audio_FgColor_check, "Option");
  CControlUI* button = Child(m_pAudioColorButton, xml::deng_audiocolordp_btn);
  if (!mode || !multi || !bk || !fg || (takeButtonColour && !button)) {
    DebugOutput("GetAudioLightInfo control is NULL");
    return m_AudioLightInfo;
  }
  AudioLightInfo& info = m_AudioLightInfo;
  // A combo without a selection keeps the stored mode.
  const auto readMode = [&] {
    if (mode->GetCurSel() >= 0) info.AudioMode = static_cast<uint8_t>(mode->GetCurSel());
  };
  readMode();
  info.SevenColorFlags = multi->IsSelected() ? 1 : 0;
  // Neither option selected keeps the target as it was.
  if (info.ColorTypeFlags != 0) {
    if (bk->IsSelected()) info.ColorTypeFlags = 0;
  } else if (fg->IsSelected()) {
    info.ColorTypeFlags = 1;
  }
  if (takeButtonColour) {
    const DWORD colour = button->GetBkColor();
    const auto red = static_cast<uint8_t>(colour >> 16);
    const auto green = static_cast<uint8_t>(colour >> 8);
    const auto blue = static_cast<uint8_t>(colour);
    if (info.ColorTypeFlags == 1) {
      info.FgColorR = red, info.FgColorG = green, info.FgColorB = blue;
    } else {
      info.BkColorR = red, info.BkColorG = green, info.BkColorB = blue;
    }
  }
  readMode();
  return info;
}

DWORD CLightControlUI::GetAudioColorOptionColor(int n) {
  const CDuiString name = xml::audiocolor_option_.prefix + Decimal(n);
  CControlUI* preset = FindSubControl(name);
  DebugOutput(name.view());
  DebugOutput("GetLightAudioColor");
  return preset ? preset->GetBkColor() : 0;
}

DWORD CLightControlUI::GetAudioPaletteColor() {
  CColorPaletteUI* palette =
      Child(m_pAudioPalette, xml::deng_audioColor_Pallet, "ColorPalette");
  return palette ? palette->GetSelectColor() : 0xFF000000;
}

CDuiString CLightControlUI::GetAudioColorText(int channel) {
  if (channel < 0 || channel > 2) return {};
  CEditUI* edit = AudioEdit(channel);
  if (edit == nullptr) {
    DebugOutput("GetLightAudioColor control is NULL");
    return {};
  }
  return edit->GetText();
}
