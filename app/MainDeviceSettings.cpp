// The settings of the mouse's DPI page and of the keyboard's and mouse's
// system pages: each action reads the page, updates the selected device's
// copy, stores the profile and, for what lives in the device, sends the
// parameter block.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/CMainWnd.h"
#include "app/MouseDpiStagePage.h"
#include "device/HidCommandPacket.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "dui/control/CSliderUI.h"
#include "dui/core/CControlUI.h"
#include "platform/trace/DebugOutput.h"
#include "storage/TextConversions.h"

using namespace DuiLib;

namespace {

constexpr int kKeyboardType = 1;
constexpr int kMouseType = 2;
constexpr int kKeyboardChoices = 4;  // keyboard report rates and repeat delays
constexpr int kOverlayDpiMin = 200;
constexpr int kOverlayDpiMax = 6500;

// System values 1 to 6 travel as three words, two 16-bit values each, the
// odd-numbered value in the low half; the keyboard and the mouse share it.
using SystemWords = std::array<uint32_t, 3>;

constexpr void SetSystemValue(SystemWords& words, int value, int v) {
  const int slot = value - 1;
  uint32_t& word = words[static_cast<size_t>(slot / 2)];
  const uint32_t half = static_cast<uint16_t>(v);
  word = slot % 2 == 0 ? (word & 0xFFFF0000u) | half : (word & 0x0000FFFFu) | half << 16;
}

constexpr SystemWords WithValue(SystemWords words, int value, int v) {
  SetSystemValue(words, value, v);
  return words;
}
static_assert(WithValue({}, 6, 3) == MouseSystemStages{0, 0, 0, 0, 0, 3}.ToWords());
static_assert(WithValue(MouseSystemStages{1, 2, 3, 4, 5, 6}.ToWords(), 4, 9) ==
              MouseSystemStages{1, 2, 3, 9, 5, 6}.ToWords());

CQuillmarMouseDevice* AsMouse(CQuillmarUSBDevice* device) {
  if (!device || device->GetDeviceType() != kMouseType) return nullptr;
  return static_cast<CQuillmarMouseDevice*>(device->GetInterface("QuillmarMouseDevice"));
}

CQuillmarKeyboardDevice* AsKeyboard(CQuillmarUSBDevice* device) {
  if (!device || device->GetDeviceType() != kKeyboardType) return nullptr;
  return static_cast<CQuillmarKeyboardDevice*>(device->GetInterface("QuillmarKeyboardDevice"));
}

// Indexes come from control names; only the page's own are taken.
bool IsChoice(const char* action, int n, int count) {
  if (n >= 0 && n < count) return true;
  DebugOutput(std::string(action) + ": no choice " + std::to_string(n) + "\n");
  return false;
}

// Reads all six system values, changes the named ones, writes all six back.
template <typename Device>
void ChangeSystemValues(Device& device, std::initializer_list<std::pair<int, int>> values) {
  SystemWords words = device.GetSystemStages();
  for (const auto& [value, v] : values) SetSystemValue(words, value, v);
  device.SetSystemStages(words[0], words[1], words[2]);
}

// The profile file only; the devices trace a failed save themselves.
void Store(CQuillmarUSBDevice& device) { device.SaveProfile(); }

void StoreAndSend(CQuillmarUSBDevice& device, const char* action) {
  device.SaveProfile();
  const int result =
      device.WriteParameters(0, 0, 1, CMainWnd::ScreenWidth(), CMainWnd::ScreenHeight());
  if (result != HID_OK)
    DebugOutput(std::string(action) + ": parameters not sent (" + std::to_string(result) + ")\n");
}

// Stage n's DPI step from its slider into the list, the slider redrawn.
void TakeSliderStep(CQuillmarMouseDevice& mouse, std::vector<DpiStage>& stages, int n, int step) {
  mouse.ShowDpiSlider(n, step);
  DpiStageForWrite(stages, n).dpiX = static_cast<uint16_t>(step);
}

}  // namespace

void CMainWnd::OnDpiStageEnabled(int n) {
  CQuillmarMouseDevice* mouse = AsMouse(GetSelectedDevice());
  if (!mouse || !IsChoice("DPI stage", n, CQuillmarMouseDevice::kStages)) return;
  const int on = mouse->IsDpiStageEnabled(n);
  mouse->ShowDpiStageLayout(n, on);
  std::vector<DpiStage> stages = mouse->GetDpiStages();
  DpiStageForWrite(stages, n).active = static_cast<uint8_t>(on ? 1 : 0);
  mouse->SetDpiStages(std::move(stages));
  StoreAndSend(*mouse, "DPI stage switch");
}

void CMainWnd::OnDpiStageSelected(int n) {
  CQuillmarMouseDevice* mouse = AsMouse(GetSelectedDevice());
  if (!mouse || !IsChoice("DPI stage", n, CQuillmarMouseDevice::kStages)) return;
  mouse->SelectDpiStage(n);
  std::vector<DpiStage> stages = mouse->GetDpiStages();
  for (int i = 0; i < CQuillmarMouseDevice::kStages; ++i)
    TakeSliderStep(*mouse, stages, i, mouse->GetDpiSliderValue(i));
  mouse->SetDpiStages(std::move(stages));
  StoreAndSend(*mouse, "active DPI stage");
}

void CMainWnd::OnDpiSliderReleased(int n) {
  CQuillmarMouseDevice* mouse = AsMouse(GetSelectedDevice());
  if (!mouse || !IsChoice("DPI slider", n, CQuillmarMouseDevice::kStages)) return;
  std::vector<DpiStage> stages = mouse->GetDpiStages();
  TakeSliderStep(*mouse, stages, n, mouse->GetDpiSliderValue(n));
  mouse->SetDpiStages(std::move(stages));
  StoreAndSend(*mouse, "DPI slider");
}

void CMainWnd::OnDpiSliderMoved(int n) {
  CQuillmarMouseDevice* mouse = AsMouse(GetSelectedDevice());
  if (!mouse || !IsChoice("DPI slider", n, CQuillmarMouseDevice::kStages)) return;
  mouse->ShowDpiSlider(n, mouse->GetDpiSliderValue(n));
}

void CMainWnd::OnDpiEdited(int n) {
  CQuillmarMouseDevice* mouse = AsMouse(GetSelectedDevice());
  if (!mouse || !IsChoice("DPI edit", n, CQuillmarMouseDevice::kStages)) return;
  std::vector<DpiStage> stages = mouse->GetDpiStages();
  TakeSliderStep(*mouse, stages, n, mouse->GetDpiEditValue(n));
  mouse->SetDpiStages(std::move(stages));
  StoreAndSend(*mouse, "DPI edit");
}

void CMainWnd::OnOverlayDpiSliderMoved(CControlUI* slider, int n) {
  auto* bar = slider ? static_cast<CSliderUI*>(slider->GetInterface("Slider")) : nullptr;
  CControlUI* edit = m_pm.FindControl("ovrin_DPI_edit_" + std::to_string(n));
  if (!bar || !edit) return;
  edit->SetText(std::to_string(bar->GetValue()));
}

void CMainWnd::OnOverlayDpiEdited(CControlUI* edit, int n) {
  if (!edit) return;
  const int dpi = std::clamp(ReadDecimal(edit->GetText().view()), kOverlayDpiMin, kOverlayDpiMax);
  edit->SetText(std::to_string(dpi));
  CControlUI* found = m_pm.FindControl("ovrin_DPI_slider_" + std::to_string(n));
  if (auto* slider = found ? static_cast<CSliderUI*>(found->GetInterface("Slider")) : nullptr)
    slider->SetValue(dpi);
}

void CMainWnd::OnPollingRateSelected(int n) {
  CQuillmarUSBDevice* device = GetSelectedDevice();
  if (CQuillmarMouseDevice* mouse = AsMouse(device)) {
    if (!IsChoice("report rate", n, CQuillmarMouseDevice::kReportRates)) return;
    mouse->ShowPollingRate(n);
    ChangeSystemValues(*mouse, {{6, n}});
    StoreAndSend(*mouse, "report rate");
  } else if (CQuillmarKeyboardDevice* keyboard = AsKeyboard(device)) {
    if (!IsChoice("report rate", n, kKeyboardChoices)) return;
    keyboard->ShowPollingRate(n);
    ChangeSystemValues(*keyboard, {{4, n}});
    StoreAndSend(*keyboard, "report rate");
  }
}

void CMainWnd::OnKeyboardFlagChanged(int value) {
  CQuillmarKeyboardDevice* keyboard = AsKeyboard(GetSelectedDevice());
  if (!keyboard) return;
  const bool on = value == 6   ? keyboard->IsWinLockSelected()
                  : value == 5 ? keyboard->IsWFlagSelected()
                               : keyboard->Is6FlagSelected();
  ChangeSystemValues(*keyboard, {{value, on ? 1 : 0}});
  StoreAndSend(*keyboard, "keyboard flag");
}

void CMainWnd::OnRepeatDelaySelected(int n) {
  CQuillmarKeyboardDevice* keyboard = AsKeyboard(GetSelectedDevice());
  if (!keyboard || !IsChoice("repeat delay", n, kKeyboardChoices)) return;
  keyboard->ShowRepeatDelay(n);
  ChangeSystemValues(*keyboard, {{2, n}});
  Store(*keyboard);
}

void CMainWnd::OnResetRepeatClicked() {
  // The test field only: what was typed to try the repeat settings.
  if (CQuillmarKeyboardDevice* keyboard = AsKeyboard(GetSelectedDevice()))
    keyboard->ClearRepeatTestInput();
}

void CMainWnd::OnRepeatRateChanged() {
  CQuillmarKeyboardDevice* keyboard = AsKeyboard(GetSelectedDevice());
  if (!keyboard) return;
  ChangeSystemValues(*keyboard, {{1, keyboard->GetRepeatRate()}});
  Store(*keyboard);
}

void CMainWnd::OnPointerPrecisionChanged() {
  CQuillmarMouseDevice* mouse = AsMouse(GetSelectedDevice());
  if (!mouse) return;
  ChangeSystemValues(*mouse, {{3, mouse->IsPointerPrecisionSelected() ? 1 : 0}});
  Store(*mouse);
}

void CMainWnd::OnScrollsPageChanged() {
  CQuillmarMouseDevice* mouse = AsMouse(GetSelectedDevice());
  if (!mouse) return;
  const int page = mouse->IsScrollsPageSelected() ? 1 : 0;
  const int speed = mouse->GetScrollSpeed();
  mouse->ShowScrollSettings(page, speed);
  ChangeSystemValues(*mouse, {{4, page}, {5, speed}});
  Store(*mouse);
}

void CMainWnd::OnScrollSpeedChanged() {
  CQuillmarMouseDevice* mouse = AsMouse(GetSelectedDevice());
  if (!mouse) return;
  const int speed = mouse->GetScrollSpeed();
  // Choosing a line count leaves the page-at-a-time option.
  mouse->ShowScrollSettings(0, speed);
  ChangeSystemValues(*mouse, {{4, 0}, {5, speed}});
  Store(*mouse);
}

void CMainWnd::OnPointerSpeedChanged() {
  CQuillmarMouseDevice* mouse = AsMouse(GetSelectedDevice());
  if (!mouse) return;
  ChangeSystemValues(*mouse, {{2, mouse->GetPointerSpeed()}});
  Store(*mouse);
}

void CMainWnd::OnDoubleClickSpeedChanged() {
  CQuillmarMouseDevice* mouse = AsMouse(GetSelectedDevice());
  if (!mouse) return;
  ChangeSystemValues(*mouse, {{1, mouse->GetDoubleClickSpeed()}});
  Store(*mouse);
}
