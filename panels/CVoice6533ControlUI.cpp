#include "panels/CVoice6533ControlUI.h"

#include "dui/control/CComboUI.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CListElementUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "skin/SkinContract.h"

using namespace DuiLib;

namespace {

namespace xml = skin::Voice6533Control_xml;

constexpr int kPresetCount = 13;
constexpr int kCustomRowHeight = 30;

CDuiString Numbered(const char* prefix, int n) {
  CDuiString name;
  name.Format("%s%d", prefix, n);
  return name;
}

}  // namespace

CVoice6533ControlUI::~CVoice6533ControlUI() = default;

void* CVoice6533ControlUI::GetInterface(const CDuiString& name) {
  if (name == "Voice6533Control") return this;
  if (name == IVoicePanel::kInterfaceName) return static_cast<IVoicePanel*>(this);
  return CHorizontalLayoutUI::GetInterface(name);
}

template <typename T>
T* CVoice6533ControlUI::Child(T*& cache, const char* name, const char* interfaceName) {
  if (cache == nullptr) {
    if (CControlUI* found = FindSubControl(name)) {
      cache = interfaceName ? static_cast<T*>(found->GetInterface(interfaceName))
                            : static_cast<T*>(found);
    }
  }
  return cache;
}

CControlUI* CVoice6533ControlUI::CustomLayout() {
  return Child(m_pCustomLayout, xml::custom_eq_option_layout, nullptr);
}
CEditUI* CVoice6533ControlUI::NameEdit() {
  return Child(m_pNameEdit, xml::custom_eq_name_edit, "Edit");
}
CComboUI* CVoice6533ControlUI::Combo() {
  return Child(m_pCombo, xml::custom_eq_name_combo, "Combo");
}
COptionUI* CVoice6533ControlUI::MicInOption() {
  return Child(m_pMicIn, xml::_6533_MicIn_option, "Option");
}
COptionUI* CVoice6533ControlUI::MonitorOption() {
  return Child(m_pMonitor, xml::_6533_MicMoniter_option, "Option");
}
CSliderUI* CVoice6533ControlUI::MicInSlider() {
  return Child(m_pMicInSlider, xml::_6533_MicIn_slider, "Slider");
}
CSliderUI* CVoice6533ControlUI::MonitorSlider() {
  return Child(m_pMonitorSlider, xml::_6533_MicMoniter_slider, "Slider");
}
CSliderUI* CVoice6533ControlUI::BandSlider(int band) {
  CControlUI* found = FindSubControl(Numbered(xml::_6533_eq_hz_slider_.prefix, band));
  return found ? static_cast<CSliderUI*>(found->GetInterface("Slider")) : nullptr;
}

void CVoice6533ControlUI::EnableCustomEq(bool enable) {
  if (CControlUI* layout = CustomLayout()) layout->SetEnabled(enable);
}

void CVoice6533ControlUI::SelectEqPreset(int preset) {
  for (int n = 1; n <= kPresetCount; ++n) {
    CControlUI* found = FindSubControl(Numbered(xml::_6533_eq_option_.prefix, n));
    if (auto* option = found ? static_cast<COptionUI*>(found->GetInterface("Option")) : nullptr)
      option->Selected(n == preset, false);
  }
  m_nPreset = preset >= 1 && preset <= kPresetCount ? preset : 0;
}

void CVoice6533ControlUI::SetEqBandValue(int band, int gain) {
  if (CSliderUI* slider = BandSlider(band)) slider->SetValue(gain);
}

int CVoice6533ControlUI::GetEqBandValue(int band) {
  CSliderUI* slider = BandSlider(band);
  return slider ? slider->GetValue() : -1;
}

void CVoice6533ControlUI::SetMicInChecked(bool checked) {
  if (COptionUI* option = MicInOption()) option->Selected(checked, false);
}

void CVoice6533ControlUI::SetMicMoniterChecked(bool checked) {
  if (COptionUI* option = MonitorOption()) option->Selected(checked, false);
}

void CVoice6533ControlUI::SetMicInLevel(int level) {
  if (CSliderUI* slider = MicInSlider()) slider->SetValue(level);
}

void CVoice6533ControlUI::SetMicMoniterLevel(int level) {
  if (CSliderUI* slider = MonitorSlider()) slider->SetValue(level);
}

int CVoice6533ControlUI::GetMicInLevel() {
  CSliderUI* slider = MicInSlider();
  return slider ? slider->GetValue() : -1;
}

int CVoice6533ControlUI::GetMicMoniterLevel() {
  CSliderUI* slider = MonitorSlider();
  return slider ? slider->GetValue() : -1;
}

void CVoice6533ControlUI::SetCustomEqName(const CDuiString& name) {
  if (CEditUI* edit = NameEdit()) edit->SetText(name);
}

CDuiString CVoice6533ControlUI::GetCustomEqName() {
  CEditUI* edit = NameEdit();
  return edit ? edit->GetText() : CDuiString();
}

void CVoice6533ControlUI::AddCustomEq(const CDuiString& name) {
  CComboUI* combo = Combo();
  if (combo == nullptr) return;
  auto* row = new CListLabelElementUI;
  row->SetResourceText(false);  // shown as typed, never looked up
  row->SetFixedHeight(kCustomRowHeight);
  row->SetText(name);
  row->SetUserData(name);
  combo->Add(row);
}

int CVoice6533ControlUI::GetSelectedCustomEq() {
  CComboUI* combo = Combo();
  return combo ? combo->GetCurSel() : -1;
}

int CVoice6533ControlUI::GetCustomEqCount() {
  CComboUI* combo = Combo();
  return combo ? combo->GetCount() : 0;
}

void CVoice6533ControlUI::SelectCustomEq(int row) {
  if (CComboUI* combo = Combo()) {
    // A row the list does not hold leaves none selected.
    if (!combo->SelectItem1(row, false, false)) combo->SelectItem1(-1, false, false);
  }
  SetCustomEqName("");
}

void CVoice6533ControlUI::RemoveCustomEqAt(int row) {
  if (CComboUI* combo = Combo()) combo->RemoveAt(row);
}

void CVoice6533ControlUI::RemoveAllCustomEq() {
  if (CComboUI* combo = Combo()) combo->RemoveAll();
}

CDuiString CVoice6533ControlUI::GetCustomEqNameAt(int row) {
  CComboUI* combo = Combo();
  CControlUI* item = combo ? combo->GetItemAt(row) : nullptr;
  return item ? item->GetText() : CDuiString();
}
