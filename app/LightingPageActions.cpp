#include "app/LightingPageActions.h"

#include <string>
#include <vector>

#include "app/ColourEditValue.h"
#include "app/DevicePageOf.h"
#include "app/MainScreenSize.h"
#include "app/SameModeTable.h"
#include "app/light_sync/LightSyncState.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/mouse/CQuillmarMouseDevice.h"
#include "device/tables/DeviceKindTable.h"
#include "device/tables/DeviceTypes.h"
#include "panels/CLightControlUI.h"
#include "platform/trace/DebugOutput.h"
#include "storage/CKeyboardProfiledata.h"

using DuiLib::CDuiString;

namespace {

CLightControlUI* PanelOf(CQuillmarUSBDevice* page) {
  return page ? dynamic_cast<CLightControlUI*>(page->GetLightControl()) : nullptr;
}

void TraceFailure(const char* handler, const char* step, int result) {
  DebugOutput(std::string(handler) + ": " + step + " failed (" + std::to_string(result) + ")");
}

int Save(CQuillmarUSBDevice& page, const char* handler) {
  const int result = page.SaveProfile();
  if (result != 0) TraceFailure(handler, "SaveProfile", result);
  return result;
}

// The devices answer 1 for a block sent; 0 for a closed transport.
int Write(CQuillmarUSBDevice& page, const char* handler) {
  const int result = page.WriteParameters(0, 0, 1, MainScreenWidth(), MainScreenHeight());
  if (result != 1) TraceFailure(handler, "WriteParameters", result);
  return result;
}

// The write-back every lighting action shares: the device's record, changed,
// stored, saved, applied from memory and sent.
template <typename Change>
void WriteBack(CQuillmarUSBDevice& page, const char* handler, Change change) {
  LightInfo info = page.GetLightInfo();
  change(info);
  page.SetLightInfo(info);
  Save(page, handler);
  page.ApplyLighting(info);
  Write(page, handler);
}

CDuiString Decimal(int value) {
  CDuiString text;
  text.Format("%d", value);
  return text;
}

DWORD PackColour(const LightInfo& info) {
  return 0xFF000000u | (DWORD{info.Red} << 16) | (DWORD{info.Green} << 8) | DWORD{info.Blue};
}

}  // namespace

void LightingPageActions::OnLightModeSelected() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  if (panel == nullptr) return;
  const int mode = panel->GetMode();
  if (mode < 0) return;
  page->commandTransport.SetLightSyncFlag(0);
  panel->SelectMode(mode);
  WriteBack(*page, "OnLightModeSelected",
            [&](LightInfo& info) { info.SelectItem = static_cast<uint8_t>(mode); });
}

void LightingPageActions::OnLightBrightnessChanged() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  if (panel == nullptr) return;
  const int value = panel->GetBrightness();
  page->commandTransport.SetLightSyncFlag(0);
  panel->SetBrightness(value);
  WriteBack(*page, "OnLightBrightnessChanged",
            [&](LightInfo& info) { info.Light = static_cast<uint8_t>(value); });
}

void LightingPageActions::OnLightSpeedChanged() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  if (panel == nullptr) return;
  const int value = panel->GetSpeed();
  page->commandTransport.SetLightSyncFlag(0);
  panel->SetSpeed(value);
  WriteBack(*page, "OnLightSpeedChanged",
            [&](LightInfo& info) { info.Speed = static_cast<uint8_t>(value); });
}

void LightingPageActions::OnLightColorfulChanged() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  if (panel == nullptr) return;
  const int value = panel->GetMultiColor();
  page->commandTransport.SetLightSyncFlag(0);
  panel->SetMultiColor(value);
  WriteBack(*page, "OnLightColorfulChanged",
            [&](LightInfo& info) { info.MultiColor = static_cast<uint8_t>(value); });
}

void LightingPageActions::OnLightDirectionChanged(int direction) {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  if (panel == nullptr) return;
  panel->SetDirection(direction);
  page->commandTransport.SetLightSyncFlag(0);
  WriteBack(*page, "OnLightDirectionChanged",
            [&](LightInfo& info) { info.Fx = direction != 0 ? 1 : 0; });
}

void LightingPageActions::OnZzccLightModeSelected() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  if (KeyboardOf(page) == nullptr || panel == nullptr) return;
  const int mode = panel->GetZZCCMode();
  if (mode < 0) return;
  panel->SelectZZCCMode(mode);
  WriteBack(*page, "OnZzccLightModeSelected",
            [&](LightInfo& info) { info.ZZCCLedMode = static_cast<uint8_t>(mode); });
}

void LightingPageActions::OnCustomLightModeSelected() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CQuillmarKeyboardDevice* keyboard = KeyboardOf(page);
  CLightControlUI* panel = PanelOf(page);
  if (keyboard == nullptr || panel == nullptr) return;
  const int group = panel->GetCustomMode();
  if (group < 0 || group > CKeyboardProfiledata::kMaxCustomGroup) return;
  keyboard->SetCustomLightGroup(group);
  LightInfo info = keyboard->GetLightInfo();
  info.CustomGroup = static_cast<uint8_t>(group);
  keyboard->SetLightInfo(info);
  Save(*keyboard, "OnCustomLightModeSelected");
  // The block goes without re-applying the profile; the group's colours follow it.
  Write(*keyboard, "OnCustomLightModeSelected");
  keyboard->ReloadCustomLightGroup();
}

void LightingPageActions::OnLightPaletteColorChanged() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  if (panel == nullptr) return;
  const DWORD colour = panel->GetPaletteColor();
  LightInfo info = page->GetLightInfo();
  info.Red = static_cast<uint8_t>(colour >> 16);
  info.Green = static_cast<uint8_t>(colour >> 8);
  info.Blue = static_cast<uint8_t>(colour);
  info.MultiColor = 0;
  page->commandTransport.SetLightSyncFlag(0);
  page->SetLightInfo(info);
  Save(*page, "OnLightPaletteColorChanged");
  page->ApplyLighting(info);
  panel->SetRedText(Decimal(info.Red));
  panel->SetGreenText(Decimal(info.Green));
  panel->SetBlueText(Decimal(info.Blue));
  panel->SetMultiColor(0);
  panel->SetColorButton(colour);
  Write(*page, "OnLightPaletteColorChanged");
}

namespace {

// A typed colour channel: the edit shows the value used, the device gets it.
struct ColourChannel {
  CDuiString (CLightControlUI::*get)();
  void (CLightControlUI::*set)(const CDuiString&);
  uint8_t LightInfo::*byte;
  const char* handler;
};

void ApplyColourEdit(CQuillmarUSBDevice* page, const ColourChannel& channel) {
  CLightControlUI* panel = PanelOf(page);
  if (panel == nullptr) return;
  const int value = ColourEditValue((panel->*channel.get)().view());
  (panel->*channel.set)(Decimal(value));
  LightInfo info = page->GetLightInfo();
  info.*channel.byte = static_cast<uint8_t>(value);
  info.MultiColor = 0;
  page->commandTransport.SetLightSyncFlag(0);
  page->SetLightInfo(info);
  Save(*page, channel.handler);
  page->ApplyLighting(info);
  panel->SetMultiColor(0);
  panel->SetPaletteColor(PackColour(info));
  Write(*page, channel.handler);
}

}  // namespace

void LightingPageActions::OnLightRedEdited() {
  ApplyColourEdit(owner_.GetSelectedDevice(),
                  {&CLightControlUI::GetRedText, &CLightControlUI::SetRedText, &LightInfo::Red,
                   "OnLightRedEdited"});
}

void LightingPageActions::OnLightGreenEdited() {
  ApplyColourEdit(owner_.GetSelectedDevice(),
                  {&CLightControlUI::GetGreenText, &CLightControlUI::SetGreenText,
                   &LightInfo::Green, "OnLightGreenEdited"});
}

void LightingPageActions::OnLightBlueEdited() {
  ApplyColourEdit(owner_.GetSelectedDevice(),
                  {&CLightControlUI::GetBlueText, &CLightControlUI::SetBlueText, &LightInfo::Blue,
                   "OnLightBlueEdited"});
}

void LightingPageActions::OnColorPresetClicked(int n) {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  // No such swatch: no colour to take (never black by default).
  if (panel == nullptr || !panel->HasPresetColor(n)) return;
  const DWORD colour = panel->GetPresetColor(n);
  LightInfo info = page->GetLightInfo();
  info.Red = static_cast<uint8_t>(colour >> 16);
  info.Green = static_cast<uint8_t>(colour >> 8);
  info.Blue = static_cast<uint8_t>(colour);
  info.MultiColor = 0;
  page->SetLightInfo(info);
  Save(*page, "OnLightColorOptionClicked");
  page->ApplyLighting(info);
  panel->SetRedText(Decimal(info.Red));
  panel->SetGreenText(Decimal(info.Green));
  panel->SetBlueText(Decimal(info.Blue));
  panel->SetMultiColor(0);
  panel->SetPaletteColor(colour);
  Write(*page, "OnLightColorOptionClicked");
}

void LightingPageActions::OnCustomLightFillClicked(int on) {
  if (CQuillmarKeyboardDevice* keyboard = KeyboardOf(owner_.GetSelectedDevice()))
    keyboard->FillCustomLightGroup(on != 0);
}

void LightingPageActions::OnSameLightModeClicked() {
  CQuillmarUSBDevice* selected = owner_.GetSelectedDevice();
  if (selected == nullptr) return;
  const std::optional<int> column = SameModeColumnOf(selected->GetDeviceType());
  if (!column) return;
  const LightInfo source = selected->GetLightInfo();
  const SameModeRow* row = FindSameModeRow(*column, source.SelectItem);
  if (row == nullptr) {
    DebugOutput("same effect: mode " + std::to_string(source.SelectItem) +
                " has no common effect; nothing changed");
    return;
  }
  // The state is whole before any device follows it.
  SetLightSyncState({row->effect, source.Light, source.Speed, source.Fx, source.MultiColor,
                     source.Red, source.Green, source.Blue});
  std::vector<CQuillmarUSBDevice*> lists[4];
  lists[kSameModeKeyboard] = owner_.KindPages(DEVKIND_KEYBOARD);
  lists[kSameModeMouse] = owner_.KindPages(DEVKIND_MOUSE);
  lists[kSameModeMousePad] = owner_.KindPages(DEVKIND_MOUSEPAD);
  lists[kSameModeHeadset] = owner_.KindPages(DEVKIND_HEADSET);
  for (int kind = 0; kind < 4; ++kind) {
    for (CQuillmarUSBDevice* target : lists[kind]) {
      if (target == nullptr || !target->commandTransport.IsOpen()) continue;
      // The target's own keyboard bytes (ZZCC mode, custom group, saved mode) stay.
      LightInfo info = target->GetLightInfo();
      info.SelectItem = row->modes[kind];
      info.Light = source.Light;
      info.Speed = source.Speed;
      info.Fx = source.Fx;
      info.MultiColor = source.MultiColor;
      info.Red = source.Red;
      info.Green = source.Green;
      info.Blue = source.Blue;
      target->commandTransport.SetLightSyncFlag(1);
      if (CLightControlUI* panel = PanelOf(target)) panel->SetLightInfo(info);
      target->SetLightInfo(info);
      Save(*target, "OnSameLightModeClicked");
      target->ApplyLighting(info);
      Write(*target, "OnSameLightModeClicked");
    }
  }
}

void LightingPageActions::OnMouseSettingOptionSelected(int n) {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  if (page == nullptr || page->GetDeviceType() != DEVTYPE_MOUSE) return;
  if (auto* mouse = dynamic_cast<CQuillmarMouseDevice*>(page)) mouse->BuildOptionPage(n);
}

void LightingPageActions::OnMouseKeyLightSelectEnd() {
  // The light file this would reload has no name (its stem is never set), so
  // there is nothing to read.
  DebugOutput("mouse light selection end: no light file is named; nothing reloaded");
}
