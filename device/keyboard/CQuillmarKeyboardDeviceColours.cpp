#include <algorithm>
#include <string>

#include "device/ILightControl.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "device/keyboard/KeyColourBuffer.h"
#include "device/keyboard/KeyboardLightEngine.h"
#include "platform/sync/SleepFor.h"
#include "platform/trace/DebugOutput.h"

namespace {

constexpr uint32_t kFailedWritePauseMs = 200;

}  // namespace

std::vector<CustomKeyColour> CQuillmarKeyboardDevice::SnapshotColours() const {
  std::vector<CustomKeyColour> colours(ledColors.size());
  for (size_t i = 0; i < colours.size(); ++i) {
    const LedColor led = ledColors.GetColor(i);
    colours[i] = {led.red, led.green, led.blue, led.level};
  }
  return colours;
}

void CQuillmarKeyboardDevice::StoreColours(const std::vector<CustomKeyColour>& colours) {
  const size_t count = std::min(colours.size(), ledColors.size());
  for (size_t i = 0; i < count; ++i) {
    const CustomKeyColour& c = colours[i];
    ledColors.SetColor(i, {c.red, c.green, c.blue, c.alpha});
  }
}

int CQuillmarKeyboardDevice::CustomMode() {
  auto* panel =
      lightPanel
          ? static_cast<ILightControl*>(lightPanel->GetInterface(ILightControl::kInterfaceName))
          : nullptr;
  return panel != nullptr ? panel->GetCustomMode() : -1;
}

void CQuillmarKeyboardDevice::SelectCustomMode(int group) {
  auto* panel =
      lightPanel
          ? static_cast<ILightControl*>(lightPanel->GetInterface(ILightControl::kInterfaceName))
          : nullptr;
  if (panel != nullptr) panel->SelectCustomMode(group);
}

int CQuillmarKeyboardDevice::SendColours(const std::vector<CustomKeyColour>& colours,
                                         ColourScale scale, bool pauseOnFailure) {
  if (!commandTransport.IsOpen()) return 0;
  const KeyColourBuffer buffer = BuildKeyColourBuffer(colours, keyLedMap, scale);
  const int result =
      WriteKeyColourBuffer(commandTransport, buffer, KeysOnDevice(), GetLightInfo().CustomGroup);
  // Refusals (0) sent nothing; only a failed transfer waits before the next.
  if (result < 0) {
    DebugOutput("keyboard: per-key colours not written (" + std::to_string(result) + ")");
    if (pauseOnFailure) platform::SleepFor(kFailedWritePauseMs, nullptr);
  }
  return result;
}

void CQuillmarKeyboardDevice::SetCustomLightGroup(int group) {
  if (group < 0 || group > CKeyboardProfiledata::kMaxCustomGroup) {
    DebugOutput("keyboard: custom light group " + std::to_string(group) + " refused");
    return;
  }
  SelectCustomMode(group);
  profileData.SetCustomLightGroupIndex(group);
  parameterState.customGroup = static_cast<uint8_t>(group);
  SaveProfile();
}

void CQuillmarKeyboardDevice::ReloadCustomLightGroup() {
  const int group = profileData.GetCustomLightGroupIndex();
  StoreColours(profileData.GetCustomLightColors(group, static_cast<int>(ledColors.size())));
  WriteCurrentKeyColours();
}

void CQuillmarKeyboardDevice::LoadCustomLightGroup() {
  const int group = profileData.GetCustomLightGroupIndex();
  StoreColours(profileData.GetCustomLightColors(group, static_cast<int>(ledColors.size())));
  SelectCustomMode(group);
  WriteCurrentKeyColours();
}

void CQuillmarKeyboardDevice::WriteCustomLightColours() {
  const int group = profileData.GetCustomLightGroupIndex();
  std::vector<CustomKeyColour> colours =
      profileData.GetCustomLightColors(group, static_cast<int>(ledColors.size()));
  StoreColours(colours);
  SelectCustomMode(group);
  SendColours(colours, ColourScale::Plain, true);
}

int CQuillmarKeyboardDevice::WriteCurrentKeyColours() {
  if (GetLightInfo().SelectItem != kCustomColourMode) return 0;
  SendColours(SnapshotColours(), ColourScale::Plain, true);
  return 0;
}

int CQuillmarKeyboardDevice::WriteCustomLightGroup() {
  std::vector<CustomKeyColour> colours = profileData.GetCustomLightColors(
      GetLightInfo().CustomGroup, static_cast<int>(ledColors.size()));
  StoreColours(colours);
  SendColours(colours, ColourScale::ByAlpha, true);
  return 0;
}

void CQuillmarKeyboardDevice::FillCustomLightGroup(bool on) {
  const LightInfo info = GetLightInfo();
  const size_t keys = std::min(KeyboardLightEngine::kPageKeys, ledColors.size());
  for (size_t i = 0; i < keys; ++i) {
    if (on) {
      ledColors.SetRgb(i, info.Red, info.Green, info.Blue);
    } else {
      ledColors.SetRgb(i, 0, 0, 0);
    }
  }
  WriteCurrentKeyColours();
  const int group = CustomMode();
  if (group < 0) return;
  profileData.SetCustomLightColor(SnapshotColours(), group);
  SaveProfile();
}

void CQuillmarKeyboardDevice::EffectBrightnessOnly() { Engine().EffectBrightnessOnly(); }

void CQuillmarKeyboardDevice::PaintCustomKey(int keyIndex) {
  const LightInfo info = GetLightInfo();
  if (info.SelectItem != kCustomColourMode || keyIndex < 0 ||
      static_cast<size_t>(keyIndex) >= ledColors.size()) {
    return;
  }
  ledColors.SetRgb(static_cast<size_t>(keyIndex), info.Red, info.Green, info.Blue);
  const int group = CustomMode();
  if (group < 0) return;
  const std::vector<CustomKeyColour> colours = SnapshotColours();
  profileData.SetCustomLightColor(colours, group);
  SaveProfile();
  SendColours(colours, ColourScale::Plain, false);
}

void CQuillmarKeyboardDevice::ReadCustomKeyColours() {
  const int group = GetLightInfo().CustomGroup;
  KeyColourBuffer buffer{};
  const int result = commandTransport.IsOpen()
                         ? ReadKeyColourBuffer(commandTransport, buffer, KeysOnDevice(), group)
                         : 0;
  if (result != HID_OK) {
    DebugOutput("keyboard: per-key colours not read (" + std::to_string(result) +
                "): the stored group stays");
    return;
  }
  std::vector<CustomKeyColour> colours = SnapshotColours();
  TakeKeyColourBuffer(buffer, keyLedMap, colours);
  profileData.SetCustomLightColor(colours, group);
  StoreColours(profileData.GetCustomLightColors(group, static_cast<int>(ledColors.size())));
  WriteCurrentKeyColours();
}
