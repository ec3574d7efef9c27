#include <algorithm>
#include <string>

#include "controls/CDeviceKeyButtonUI.h"
#include "device/IKeySetControl.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CLabelUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "skin/SkinContract.h"

using DuiLib::CDeviceKeyButtonUI;
using DuiLib::CDuiString;

namespace {

namespace page = skin::keyboarddevice_xml;

// Choices of four: anything else shows the first.
int ChoiceOfFour(int n) { return n < 0 || n > 3 ? 0 : n; }

}  // namespace

template <typename T>
T* CQuillmarKeyboardDevice::PageControl(T*& cache, const CDuiString& name) {
  if (cache == nullptr) cache = dynamic_cast<T*>(FindSubControl(name));
  return cache;
}

KeyMarks CQuillmarKeyboardDevice::MarksOf(const CDeviceKeyButtonUI* button) const {
  return {button->GetSetImageHidden(), button->GetUnsetImageHidden(), button->GetKeySelectedMark()};
}

void CQuillmarKeyboardDevice::ApplyMarks(CDeviceKeyButtonUI* button, const KeyMarks& marks) {
  button->SetSetImageHidden(marks.keySet);
  button->SetUnsetImageHidden(marks.keyUnset);
  button->SetKeySelectedMark(marks.pending);
}

void CQuillmarKeyboardDevice::SelectKey(int keyIndex) {
  CQuillmarUSBDevice::SelectKey(keyIndex);
  IKeySetControl* panel = KeySetControlOf(keySetPanel);
  if (panel != nullptr) panel->ShowKeySetLayout(true);
  if (keyIndex < 0 || static_cast<size_t>(keyIndex) >= keyList.size()) return;
  for (size_t j = 0; j < keyButtons.size(); ++j) {
    if (keyButtons[j] == nullptr) continue;
    ApplyMarks(keyButtons[j],
               MarksAfterSelect(MarksOf(keyButtons[j]), j, static_cast<size_t>(keyIndex), keyList));
  }
  if (panel != nullptr) panel->SetKeyAssignment(keyList[static_cast<size_t>(keyIndex)]);
}

void CQuillmarKeyboardDevice::SelectSecondLayerKey(int keyIndex) {
  CQuillmarUSBDevice::SelectSecondLayerKey(keyIndex);
  if (keyIndex < 0 || static_cast<size_t>(keyIndex) >= secondLayerKeys.size()) return;
  for (size_t j = 0; j < keyButtons.size(); ++j) {
    if (keyButtons[j] == nullptr) continue;
    ApplyMarks(keyButtons[j],
               MarksAfterSecondLayerSelect(MarksOf(keyButtons[j]), j, static_cast<size_t>(keyIndex),
                                           secondLayerKeys));
  }
}

void CQuillmarKeyboardDevice::ResetKeyButtonMarks() {
  for (CDeviceKeyButtonUI* button : keyButtons) {
    if (button != nullptr) ApplyMarks(button, KeyMarks{});
  }
}

void CQuillmarKeyboardDevice::MarkChangedKeys() {
  for (size_t j = 0; j < keyButtons.size(); ++j) {
    if (keyButtons[j] != nullptr) ApplyMarks(keyButtons[j], MarksAfterDownload(j, keyList));
  }
}

void CQuillmarKeyboardDevice::ShowPollingRate(int n) {
  n = ChoiceOfFour(n);
  for (int i = 0; i < 4; ++i) {
    auto* option = PageControl(pollingRateOptions[i], page::polling_rate_option_.Name(i));
    if (option != nullptr) option->Selected(i == n, false);
  }
}

void CQuillmarKeyboardDevice::SetWinLockOption(bool on) {
  if (auto* option = PageControl(winLockOption, page::winlockflag_option))
    option->Selected(on, false);
}

bool CQuillmarKeyboardDevice::IsWinLockSelected() {
  auto* option = PageControl(winLockOption, page::winlockflag_option);
  return option != nullptr && option->IsSelected();
}

void CQuillmarKeyboardDevice::SetWFlagOption(bool on) {
  if (auto* option = PageControl(wFlagOption, page::wflag_option)) option->Selected(on, false);
}

bool CQuillmarKeyboardDevice::IsWFlagSelected() {
  auto* option = PageControl(wFlagOption, page::wflag_option);
  return option != nullptr && option->IsSelected();
}

void CQuillmarKeyboardDevice::Set6FlagOption(bool on) {
  if (auto* option = PageControl(key6Option, page::_6flag_option)) option->Selected(on, false);
}

bool CQuillmarKeyboardDevice::Is6FlagSelected() {
  auto* option = PageControl(key6Option, page::_6flag_option);
  return option != nullptr && option->IsSelected();
}

void CQuillmarKeyboardDevice::ShowRepeatRate(int value) {
  if (auto* slider = PageControl(repeatRateSlider, page::repeat_rate_slider))
    slider->SetValue(value);
}

int CQuillmarKeyboardDevice::GetRepeatRate() {
  auto* slider = PageControl(repeatRateSlider, page::repeat_rate_slider);
  return slider != nullptr ? slider->GetValue() : 0;
}

void CQuillmarKeyboardDevice::ShowRepeatDelay(int n) {
  n = ChoiceOfFour(n);
  for (int i = 0; i < 4; ++i) {
    auto* option = PageControl(repeatDelayOptions[i], page::repeat_delay_check_.Name(i));
    if (option != nullptr) option->Selected(i == n, false);
  }
  ShowRepeatDelayText(n);
}

void CQuillmarKeyboardDevice::ShowRepeatDelayText(int n) {
  auto* label = PageControl(repeatDelayLabel, page::repeat_delay_time_label1);
  if (label == nullptr) return;
  label->SetText(PageLanguageText("Repeat_Delay_Time") +
                 CDuiString(std::to_string(250 + 250 * ChoiceOfFour(n))) + "ms");
}

void CQuillmarKeyboardDevice::ClearRepeatTestInput() {
  if (auto* edit = PageControl(repeatInput, page::repeat_input_richedit)) edit->SetText("");
}

void CQuillmarKeyboardDevice::ShowRepeatInputTip() {
  if (auto* edit = PageControl(repeatInput, page::repeat_input_richedit)) {
    edit->SetTipValue(PageLanguageText("Repeat_input_text"));
  }
}
