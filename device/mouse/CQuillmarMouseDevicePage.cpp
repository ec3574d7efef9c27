#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/CDeviceKeyButtonUI.h"
#include "device/IKeySetControl.h"
#include "device/ILightControl.h"
#include "device/page/MacroPanelBinding.h"
#include "device/keyboard/KeyButtonMarks.h"
#include "device/keys/KeyAssignmentText.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/mouse/IShootPanel.h"
#include "device/page/KeyButtonBinding.h"
#include "dui/control/CEditUI.h"
#include "dui/control/CLabelUI.h"
#include "dui/control/CListElementUI.h"
#include "dui/control/CListUI.h"
#include "dui/control/COptionUI.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/CResourceManager.h"
#include "dui/core/UIDefs.h"
#include "dui/layout/CTabLayoutUI.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CDeviceProfileUI.h"
#include "storage/TextConversions.h"

using DuiLib::CControlUI;
using DuiLib::CDeviceKeyButtonUI;
using DuiLib::CDuiString;

namespace {

namespace page = skin::mousedevice_xml;

constexpr const char* kActiveThumb = "Control/SliderBar1_Thumb.png";
constexpr const char* kOtherThumb = "Control/SliderBar2_Thumb.png";
constexpr const char* kSliderFore = "file='Control/SliderBar_BK1.png' corner='6,8,6,8'";

// Language keys of the mouse buttons by key index.
constexpr const char* kButtonNames[CQuillmarMouseDevice::kMouseKeys] = {
    "mouse_key_left",  "mouse_key_right",   "mouse_key_middle",   "mouse_key_forward",
    "mouse_key_back",  "mouse_key_DPI_add", "mouse_key_DPI_sub",  "mouse_key_DPI_loop",
    "keyboard_key_GM", "mouse_key_M8_key",  "mouse_key_fire_key",
};

// Key-info rows.
constexpr int kRowHeight = 25;
constexpr int kNameWidth = 200;
constexpr int kTextWidth = 0;  // the rest of the row
constexpr DWORD kNameColour = 0xFFFFFFFF;
constexpr DWORD kTextColour = 0xFF0099FF;
constexpr DuiLib::RECT kCellPadding = {10, 0, 4, 0};  // text clear of the list's border

constexpr uint32_t kWhite = 0x00FFFFFF;

void Trace(const std::string& what) { DebugOutput("mouse: " + what); }

KeyMarks MarksOf(const CDeviceKeyButtonUI* button) {
  return {button->GetSetImageHidden(), button->GetUnsetImageHidden(), button->GetKeySelectedMark()};
}

void ApplyMarks(CDeviceKeyButtonUI* button, const KeyMarks& marks) {
  button->SetSetImageHidden(marks.keySet);
  button->SetUnsetImageHidden(marks.keyUnset);
  button->SetKeySelectedMark(marks.pending);
}

// A typed number as an int: leading digits only, saturating; empty reads 0.
int TypedNumber(const CDuiString& text) {
  const long long value = std::strtoll(text.GetData(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

DuiLib::IContainerUI* ContainerOf(CControlUI* control) {
  return control ? static_cast<DuiLib::IContainerUI*>(control->GetInterface("IContainer"))
                 : nullptr;
}

CControlUI* NewKeyInfoRow() {
  auto* row = new DuiLib::CListContainerElementUI;
  row->SetFixedHeight(kRowHeight);
  const auto label = [](int width, DWORD colour) {
    auto* text = new DuiLib::CLabelUI;
    if (width > 0) text->SetFixedWidth(width);
    text->SetTextColor(colour);
    text->SetTextPadding(kCellPadding);
    text->SetTextStyle(text->GetTextStyle() | DuiLib::DT_END_ELLIPSIS);
    return text;
  };
  row->Add(label(kNameWidth, kNameColour));
  row->Add(label(kTextWidth, kTextColour));
  row->SetVisible(false);
  row->SetEnabled(false);
  return row;
}

}  // namespace

template <typename T>
T* CQuillmarMouseDevice::PageControl(T*& cache, const CDuiString& name) {
  if (cache == nullptr) cache = dynamic_cast<T*>(FindSubControl(name));
  return cache;
}

template <typename T>
T* CQuillmarMouseDevice::StageControl(std::array<T*, kStages>& cache, const char* prefix,
                                      int stage) {
  if (stage < 0 || stage >= kStages) {
    Trace(std::string(prefix) + std::to_string(stage) + ": no such stage");
    return nullptr;
  }
  T* control = PageControl(cache[static_cast<size_t>(stage)],
                           CDuiString(std::string(prefix) + std::to_string(stage)));
  if (control == nullptr) Trace(std::string(prefix) + std::to_string(stage) + " missing");
  return control;
}

CDuiString CQuillmarMouseDevice::PageLanguageText(const char* key) {
  if (textLabel == nullptr) textLabel = FindSubControl(skin::KeySetControl_xml::text_test);
  // Without the key panel's text label, the language texts themselves.
  if (textLabel == nullptr) return DuiLib::CResourceManager::GetInstance()->GetText(key);
  textLabel->SetText(key);
  return textLabel->GetText();
}

void CQuillmarMouseDevice::BuildPage() {
  if (pageXml.IsEmpty()) {
    ClearPageButtons();
    lightEngine->SetKeyEffects({});
    return;
  }
  hintControl = FindSubControl(page::device_tishi_info);
  DuiLib::IContainerUI* layout = ContainerOf(FindSubControl(page::mouse_device_seting_layout));
  if (layout == nullptr) return;
  for (int i = 0; i < layout->GetCount(); ++i) {
    CControlUI* child = layout->GetItemAt(i);
    if (child == nullptr || std::strcmp(child->GetClass(), "SelectPanel") != 0) continue;
    BindPanelButtons(child);
    if (selectPanel == nullptr) selectPanel = child;
  }
  if (selectPanel == nullptr) return;

  BindProfilePanel();
  // The mode codes are needed by the first parameter read, panel or not.
  if (!SetUpLightPanel()) LoadPanelLists();
  macroPanel = BindMacroPanel(*this, GetUserDataFolder());
  keySetPanel = SetUpKeySetPanel();
  GiveMacroNames(macroPanel, keySetPanel);
  shootPanel = FindSubControl(skin::ShootControl_xml::ShootControlItem);
  if (IShootPanel* shoot = ShootPanelOf(shootPanel)) {
    shoot->SetUserDataFolder(GetUserDataFolder());
    shoot->SetDefaultDataFolder(GetDefaultDataFolder());
    shoot->Init();
    shoot->SelectGun(0);
    shoot->SelectBullet(0);
  } else {
    shootPanel = nullptr;
  }
  BuildOptionPage(0);
}

void CQuillmarMouseDevice::BindPanelButtons(CControlUI* panel) {
  BindKeyButtons(panel, keyButtons, lightButtons);
  DuiLib::IContainerUI* children = ContainerOf(panel);
  for (int i = 0; i < children->GetCount(); ++i) {
    CControlUI* child = children->GetItemAt(i);
    if (child == nullptr || std::strcmp(child->GetClass(), "DeviceKeyButton") != 0) continue;
    auto* button = static_cast<CDeviceKeyButtonUI*>(child->GetInterface("DeviceKeyButton"));
    if (button == nullptr) continue;
    CDuiString prefix;
    int n = -1;
    if (SplitNameIndex(button->GetName(), prefix, n) && n >= 0) {
      if (prefix.CompareNoCase("light_") == 0 && static_cast<size_t>(n) < lightButtons.size()) {
        lightButtons[static_cast<size_t>(n)] = button;
        button->SetLightColor(kWhite, 255, true);
      } else if (prefix.CompareNoCase("light_0_") == 0) {
        if (static_cast<size_t>(n) < logoLedButtons.size()) {
          logoLedButtons[static_cast<size_t>(n)] = button;
        } else {
          logoLedButtons.push_back(button);
        }
        button->SetLightColor(kWhite, 255, true);
        if (logoPanel == nullptr) logoPanel = panel;
      }
    }
    if (button->GetToolTip().CompareNoCase("logo") == 0) logoControl = button;
  }
}

void CQuillmarMouseDevice::ApplyDpiRanges() {
  for (int i = 0; i < kStages; ++i) {
    if (auto* slider = PageControl(dpiSliders[i], page::DPI_slider_.Name(i))) {
      slider->SetMinValue(0);
      slider->SetMaxValue(dpiScale.highestStep);
    }
    if (auto* edit = PageControl(dpiEdits[i], page::DPI_edit_.Name(i))) {
      edit->SetMinNumber(0);
      edit->SetMaxNumber(dpiScale.HighestDpi());
    }
  }
}

void CQuillmarMouseDevice::SelectDpiStage(int stage) {
  profileData.SetActiveDpiStage(stage);
  for (int k = 0; k < kStages; ++k) {
    if (auto* check = StageControl(selectChecks, page::DPI_select_check_.prefix, k)) {
      check->Selected(k == stage, false);
    }
  }
}

uint32_t CQuillmarMouseDevice::GetDpiStageColour(int stage) {
  CControlUI* button = StageControl(colourButtons, page::DPI_color_option_.prefix, stage);
  return button ? button->GetBkColor() : 0;
}

void CQuillmarMouseDevice::SetDpiStageColour(int stage, uint32_t colour) {
  if (CControlUI* button = StageControl(colourButtons, page::DPI_color_option_.prefix, stage)) {
    button->SetBkColor(colour);
  }
}

void CQuillmarMouseDevice::ShowDpiStageLayout(int stage, int enabled) {
  CControlUI* layout = StageControl(stageLayouts, page::DPI_layout_.prefix, stage);
  if (layout == nullptr) return;
  layout->SetEnabled(enabled != 0);
  auto* check = StageControl(enableChecks, page::DPI_enable_check_.prefix, stage);
  if (check == nullptr) return;
  check->Selected(enabled != 0, false);
  if (enabled == 0) {
    // The last stage still switched on cannot be switched off.
    int selected = 0;
    DuiLib::COptionUI* last = nullptr;
    for (int k = 0; k < kStages; ++k) {
      auto* box = PageControl(enableChecks[k], page::DPI_enable_check_.Name(k));
      if (box != nullptr && box->IsSelected()) {
        ++selected;
        last = box;
      }
    }
    if (selected == 1) last->SetEnabled(false);
    return;
  }
  // With a second stage on, every box but the active stage's can be switched off again.
  const int active = profileData.GetActiveDpiStage();
  for (int k = 0; k < kStages; ++k) {
    auto* box = PageControl(enableChecks[k], page::DPI_enable_check_.Name(k));
    if (box != nullptr && k != active) box->SetEnabled(true);
  }
}

int CQuillmarMouseDevice::IsDpiStageEnabled(int stage) {
  if (stage < 0 || stage >= kStages) return 0;
  auto* check = PageControl(enableChecks[stage], page::DPI_enable_check_.Name(stage));
  return check != nullptr && check->IsSelected() ? 1 : 0;
}

void CQuillmarMouseDevice::ShowDpiSlider(int stage, int steps) {
  auto* slider = StageControl(dpiSliders, page::DPI_slider_.prefix, stage);
  if (slider == nullptr) return;
  slider->SetValue(steps);
  auto* edit = StageControl(dpiEdits, page::DPI_edit_.prefix, stage);
  if (edit == nullptr) return;
  const bool active = stage == profileData.GetActiveDpiStage();
  const char* thumb = active ? kActiveThumb : kOtherThumb;
  slider->SetAttribute("foreimage", kSliderFore);
  slider->SetAttribute("thumbimage", thumb);
  slider->SetAttribute("thumbhotimage", thumb);
  slider->SetAttribute("thumbpushedimage", thumb);
  if (auto* check = StageControl(enableChecks, page::DPI_enable_check_.prefix, stage)) {
    check->SetEnabled(!active);
  }
  if (auto* check = StageControl(selectChecks, page::DPI_select_check_.prefix, stage)) {
    check->Selected(active, false);
  }
  CDuiString figure;
  figure.Format("%d", dpiScale.StepToDpi(steps));
  edit->SetText(figure);
}

int CQuillmarMouseDevice::GetDpiSliderValue(int stage) {
  if (stage < 0 || stage >= kStages) return 0;
  auto* slider = PageControl(dpiSliders[stage], page::DPI_slider_.Name(stage));
  return slider ? slider->GetValue() : 0;
}

int CQuillmarMouseDevice::GetDpiEditValue(int stage) {
  if (stage < 0 || stage >= kStages) return 0;
  auto* edit = PageControl(dpiEdits[stage], page::DPI_edit_.Name(stage));
  if (edit == nullptr) return 0;
  const std::optional<int> step = dpiScale.DpiToStep(TypedNumber(edit->GetText()));
  if (!step) {
    if (!zeroStepTraced_) Trace("device reports a DPI step of 0: typed figures are not taken");
    zeroStepTraced_ = true;
    return static_cast<size_t>(stage) < dpiStages.size() ? dpiStages[stage].dpiX : 0;
  }
  CDuiString figure;
  figure.Format("%d", dpiScale.StepToDpi(*step));
  edit->SetText(figure);
  return *step;
}

void CQuillmarMouseDevice::ShowPollingRate(int index) {
  if (index < 0 || index >= kReportRates) index = 0;
  for (int k = 0; k < kReportRates; ++k) {
    auto* option = PageControl(pollingRateOptions[k], page::polling_rate_option_.Name(k));
    if (option != nullptr) option->Selected(k == index, false);
  }
}

int CQuillmarMouseDevice::GetPointerSpeed() {
  auto* slider = PageControl(pointerSpeedSlider, page::pointer_speed_slider);
  return slider ? slider->GetValue() : 0;
}

int CQuillmarMouseDevice::IsPointerPrecisionSelected() {
  auto* check = PageControl(pointerPrecisionCheck, page::pointer_precision_check);
  return check && check->IsSelected() ? 1 : 0;
}

int CQuillmarMouseDevice::IsScrollsPageSelected() {
  auto* check = PageControl(scrollsPageCheck, page::scrolls_page_check);
  return check && check->IsSelected() ? 1 : 0;
}

int CQuillmarMouseDevice::GetScrollSpeed() {
  auto* slider = PageControl(scrollSpeedSlider, page::scroll_speed_slider);
  return slider ? slider->GetValue() : 0;
}

int CQuillmarMouseDevice::GetDoubleClickSpeed() {
  auto* slider = PageControl(doubleClickSlider, page::double_click_slider);
  return slider ? slider->GetValue() : 0;
}

int CQuillmarMouseDevice::GetDoubleClickMax() {
  auto* slider = PageControl(doubleClickSlider, page::double_click_slider);
  return slider ? slider->GetMaxValue() : 0;
}

void CQuillmarMouseDevice::ShowScrollSettings(int pageAtATime, int lines) {
  auto* check = PageControl(scrollsPageCheck, page::scrolls_page_check);
  auto* slider = PageControl(scrollSpeedSlider, page::scroll_speed_slider);
  if (check == nullptr || slider == nullptr) return;
  check->Selected(pageAtATime != 0, false);
  slider->SetValue(lines);
}

void CQuillmarMouseDevice::BuildOptionPage(int tab) {
  CControlUI* found = FindSubControl(page::mouse_device_seting_layout);
  auto* tabs =
      found ? static_cast<DuiLib::CTabLayoutUI*>(found->GetInterface("TabLayout")) : nullptr;
  if (tabs == nullptr) return;
  if (tab < 0 || tab >= tabs->GetCount()) tab = 0;
  tabs->SelectItem(tab);
  DuiLib::IContainerUI* options = ContainerOf(FindSubControl(page::mouse_option_layout));
  if (options == nullptr) return;
  const CDuiString wanted = page::mouse_device_seting_option_.Name(tab);
  for (int i = 0; i < options->GetCount(); ++i) {
    CControlUI* child = options->GetItemAt(i);
    if (child == nullptr || std::strcmp(child->GetClass(), "OptionUI") != 0) continue;
    static_cast<DuiLib::COptionUI*>(child)->Selected(
        child->GetName().CompareNoCase(wanted.str()) == 0, false);
  }
}

void CQuillmarMouseDevice::SelectKey(int keyIndex) {
  CQuillmarUSBDevice::SelectKey(keyIndex);
  IKeySetControl* panel = KeySetControlOf(keySetPanel);
  if (panel != nullptr) panel->ShowKeySetLayout(true);
  if (keyIndex < 0 || static_cast<size_t>(keyIndex) >= keyList.size()) return;
  // The mouse marks with the key-set overlay, as the keyboard's second layer does.
  for (size_t j = 0; j < keyButtons.size(); ++j) {
    if (keyButtons[j] == nullptr) continue;
    ApplyMarks(keyButtons[j], MarksAfterSecondLayerSelect(MarksOf(keyButtons[j]), j,
                                                          static_cast<size_t>(keyIndex), keyList));
  }
  if (panel != nullptr) panel->SetKeyAssignment(keyList[static_cast<size_t>(keyIndex)]);
}

void CQuillmarMouseDevice::MarkChangedKeys() {
  for (size_t j = 0; j < keyButtons.size(); ++j) {
    if (keyButtons[j] != nullptr) ApplyMarks(keyButtons[j], MarksAfterDownload(j, keyList));
  }
}

void CQuillmarMouseDevice::ClearChangedKeyMarks() {
  for (CDeviceKeyButtonUI* button : keyButtons) {
    if (button != nullptr) button->SetSetImageHidden(1);
  }
}

void CQuillmarMouseDevice::ShowKeyInfoRow(int keyIndex, const CDuiString& text) {
  if (keyIndex < 0 || static_cast<size_t>(keyIndex) >= keyButtons.size() ||
      keyIndex >= kMouseKeys) {
    return;
  }
  CDeviceKeyButtonUI* button = keyButtons[static_cast<size_t>(keyIndex)];
  if (button == nullptr) return;
  button->SetUserToolTitle(PageLanguageText(kButtonNames[keyIndex]));
  button->SetToolTip(text);

  auto* list = dynamic_cast<DuiLib::CListUI*>(FindSubControl(page::device_setkeyinfo_list));
  if (list == nullptr) return;
  while (list->GetCount() < keyIndex + 1) list->Add(NewKeyInfoRow());
  CControlUI* rowControl = list->GetItemAt(keyIndex);
  DuiLib::IContainerUI* row = ContainerOf(rowControl);
  if (row == nullptr || row->GetCount() < 2) return;
  row->GetItemAt(0)->SetText(button->GetUserToolTitle());
  row->GetItemAt(1)->SetText(button->GetToolTip());
  rowControl->SetVisible(IsKeyButtonVisible(button));
}

void CQuillmarMouseDevice::ShowKeyAssignments() {
  const ::LanguageTextLookup text = [this](std::string_view id) {
    return PageLanguageText(std::string(id).c_str());
  };
  for (size_t i = 0; i < keyList.size(); ++i) {
    const std::optional<CDuiString> shown =
        KeyAssignmentText(keyList[i].current, KeyTextDevice::Mouse, macroNameList, text);
    if (shown) ShowKeyInfoRow(static_cast<int>(i), *shown);
  }
  UpdateLogoToolTip();
}

void CQuillmarMouseDevice::UpdateLogoToolTip() {
  if (logoControl == nullptr) return;
  CDuiString text = PageLanguageText("Light_Set") + "\n" + PageLanguageText("Overall_Light_Set");
  const size_t mode = parameterState.mode.load();
  if (mode < static_cast<size_t>(kMouseCustomModeStart)) {
    if (mode < modeNameList.size()) text += PageLanguageText(modeNameList[mode].GetData());
  } else if (mode - kMouseCustomModeStart < customLightNameList.size()) {
    text += customLightNameList[mode - kMouseCustomModeStart];
  }
  logoControl->SetUserToolTitle("Logo");
  logoControl->SetToolTip(text);
}

bool CQuillmarMouseDevice::IsKeyButtonVisible(CControlUI* button) const {
  return button != nullptr && button->IsOwnVisible();
}
