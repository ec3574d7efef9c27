#include "app/MusicLighting.h"

#include <algorithm>
#include <cstring>

#include "app/ColourEditValue.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/tables/DeviceKindTable.h"
#include "device/tables/DeviceTypes.h"
#include "music/AudioRecorder.h"
#include "panels/CLightControlUI.h"
#include "platform/clock/Clock.h"
#include "storage/AudioStyleFile.h"
#include "storage/JsonAccess.h"
#include "storage/ShellServices.h"

using DuiLib::CDuiString;

namespace {

CLightControlUI* PanelOf(CQuillmarUSBDevice* page) {
  return page ? dynamic_cast<CLightControlUI*>(page->GetLightControl()) : nullptr;
}

constexpr const char* kAudioLightInfoKey = "AudioLightInfo";

CQuillmarUSBDevice* At(const std::vector<CQuillmarUSBDevice*>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[index] : nullptr;
}

void SetForeground(AudioLightInfo& info, DWORD colour) {
  info.FgColorR = static_cast<uint8_t>(colour >> 16);
  info.FgColorG = static_cast<uint8_t>(colour >> 8);
  info.FgColorB = static_cast<uint8_t>(colour);
}

void SetBackground(AudioLightInfo& info, DWORD colour) {
  info.BkColorR = static_cast<uint8_t>(colour >> 16);
  info.BkColorG = static_cast<uint8_t>(colour >> 8);
  info.BkColorB = static_cast<uint8_t>(colour);
}

// The colour the controls edit: the foreground when ColorTypeFlags is set.
void SetTarget(AudioLightInfo& info, DWORD colour) {
  if (info.ColorTypeFlags != 0)
    SetForeground(info, colour);
  else
    SetBackground(info, colour);
}

// The write-back every audio-colour action shares.
template <typename Change>
void AudioWriteBack(CQuillmarUSBDevice* page, int flag, Change change) {
  if (page == nullptr) return;
  AudioLightInfo info = page->GetAudioLightInfo(flag);
  change(info);
  page->SetAudioLightInfo(info);
  page->SaveProfile();
  page->ApplyProfile();
}

// What came is copied, longer data is cut, and the rest of the buffer is
// zeroed so no tail of an earlier message survives.
template <size_t N>
void Receive(std::array<uint8_t, N>& buffer, uint32_t& length, const void* data, uint32_t size) {
  length = std::min<uint32_t>(size, static_cast<uint32_t>(N));
  std::memcpy(buffer.data(), data, length);
  std::fill(buffer.begin() + length, buffer.end(), 0);
}

}  // namespace

void MusicLighting::StartMusicCapture() {
  CAudioRecorImpl* recorder = CAudioRecorImpl::GetInstance();
  recorder->Command(CAudioRecorImpl::kCommandMagic, CAudioRecorImpl::kSetTarget,
                    reinterpret_cast<LPARAM>(owner_.OwnerHandle()));
  recorder->Command(CAudioRecorImpl::kCommandMagic, CAudioRecorImpl::kStart, 0);
}

void MusicLighting::ReceiveSpectrum(const void* data, uint32_t size) {
  Receive(spectrum_, spectrumLength_, data, size);
}

void MusicLighting::ReceiveBands(const void* data, uint32_t size) {
  Receive(bands_, bandLength_, data, size);
}

void MusicLighting::OnAudioSpectrum() {
  std::array<int32_t, kSpectrumBins> frame;
  static_assert(sizeof(frame) == sizeof(spectrum_));
  std::memcpy(frame.data(), spectrum_.data(), sizeof(frame));
  step_.BeginFrame(frame.data(), platform::CurrentClock().NowMs());
  for (const DeviceMatchEntry& entry : owner_.DeviceEntries()) {
    if (entry.connected.load() != 1) continue;
    if (entry.deviceType == DEVTYPE_KEYBOARD || entry.deviceType == DEVTYPE_KEYBOARD_RECEIVER) {
      if (!step_.KeyboardPass()) continue;
      if (CQuillmarUSBDevice* keyboard =
              At(owner_.KindPages(DEVKIND_KEYBOARD), owner_.GetSelectedKeyboardIndex()))
        keyboard->SetMusicLevels(step_.Levels(), kSpectrumBins);
    } else if (entry.deviceType == DEVTYPE_MOUSE || entry.deviceType == DEVTYPE_MOUSE_RECEIVER) {
      if (!step_.MousePass()) continue;
      // From the buffer's second entry: what is left of it, 499 values.
      if (CQuillmarUSBDevice* mouse =
              At(owner_.KindPages(DEVKIND_MOUSE), owner_.GetSelectedMouseIndex()))
        mouse->SetMusicLevels(step_.Levels() + 1, kSpectrumBins - 1);
    }
  }
}

void MusicLighting::OnHostColorData() {
  const std::vector<CQuillmarUSBDevice*>& keyboards = owner_.KindPages(DEVKIND_KEYBOARD);
  if (keyboards.empty() || keyboards.front() == nullptr) return;
  std::array<int, 6> values;
  static_assert(sizeof(values) == sizeof(bands_));
  std::memcpy(values.data(), bands_.data(), sizeof(values));
  keyboards.front()->SetMusicBands(values.data(), static_cast<int>(values.size()));
}

void MusicLighting::OnAudioLightChanged() {
  AudioWriteBack(owner_.GetSelectedDevice(), 1, [](AudioLightInfo&) {});
}

void MusicLighting::OnAudioColorTargetChanged() {
  AudioWriteBack(owner_.GetSelectedDevice(), 0, [](AudioLightInfo&) {});
}

void MusicLighting::OnAudioPaletteColorChanged() {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  if (panel == nullptr) return;
  const DWORD colour = panel->GetAudioPaletteColor();
  AudioWriteBack(page, 1, [colour](AudioLightInfo& info) {
    const AudioLightInfo before = info;
    SetTarget(info, colour);
    if (info.FgColorR != before.FgColorR || info.FgColorG != before.FgColorG ||
        info.FgColorB != before.FgColorB)
      info.SevenColorFlags = 0;
  });
}

void MusicLighting::OnAudioColorEdited(int channel) {
  if (channel < 0 || channel > 2) return;
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  if (panel == nullptr) return;
  const CDuiString text = panel->GetAudioColorText(channel);
  const auto value = static_cast<uint8_t>(ColourEditValue(text.view()));
  AudioWriteBack(page, 0, [channel, value](AudioLightInfo& info) {
    const bool foreground = info.ColorTypeFlags != 0;
    constexpr uint8_t AudioLightInfo::*kForeground[] = {
        &AudioLightInfo::FgColorR, &AudioLightInfo::FgColorG, &AudioLightInfo::FgColorB};
    constexpr uint8_t AudioLightInfo::*kBackground[] = {
        &AudioLightInfo::BkColorR, &AudioLightInfo::BkColorG, &AudioLightInfo::BkColorB};
    info.*(foreground ? kForeground : kBackground)[channel] = value;
    if (foreground) info.SevenColorFlags = 0;
  });
}

void MusicLighting::OnAudioColorOptionClicked(int n) {
  CQuillmarUSBDevice* page = owner_.GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  if (panel == nullptr) return;
  const DWORD colour = panel->GetAudioColorOptionColor(n);
  AudioWriteBack(page, 1, [colour](AudioLightInfo& info) {
    SetTarget(info, colour);
    if (info.ColorTypeFlags != 0) info.SevenColorFlags = 0;
  });
}

void MusicLighting::ClearAudioBackgroundColor() {
  AudioWriteBack(owner_.GetSelectedDevice(), 1,
                 [](AudioLightInfo& info) { SetBackground(info, 0); });
}

void MusicLighting::LoadAudioStyles() {
  const CDuiString defaultPath = owner_.GetDefaultDataFolder() + "AudioFile" + ".json";
  const std::string userFolder = owner_.GetUserDataFolder();
  const CDuiString userPath =
      userFolder.empty() ? CDuiString() : CDuiString(userFolder + "AudioFile.json");
  SetUserAudioFilePath(userPath);
  audioFileDevice_ = LoadAudioFileDevice(userPath, defaultPath);
  GetAudioStyleInfo();
}

void MusicLighting::SetUserAudioFilePath(const CDuiString& path) {
  if (!path.IsEmpty()) userAudioFilePath_ = path;
}

AudioStyleInfo MusicLighting::GetAudioStyleInfo() {
  styles_ = AudioStyleFromJson(JsonMember(audioFileDevice_, kAudioLightInfoKey));
  return styles_;
}

void MusicLighting::StoreAudioStyleInfo(const AudioStyleInfo& info) {
  styles_ = info;
  WritableMember(audioFileDevice_, kAudioLightInfoKey) = AudioStyleToJson(info);
}

void MusicLighting::SaveAudioStyles() {
  if (WriteAudioFileDevice(audioFileDevice_, userAudioFilePath_) != 0 &&
      !userAudioFilePath_.IsEmpty()) {
    NoticeSaveFailed(userAudioFilePath_.str());
  }
}

int MusicLighting::WriteAudioFileDevice(const Json::Value& device, const CDuiString& path) {
  return ::WriteAudioFileDevice(device, path);
}

void MusicLighting::ResetAudioStyles() {
  const CDuiString defaultPath = owner_.GetDefaultDataFolder() + "AudioFile" + ".json";
  audioFileDevice_ = ResetAudioFileDevice(userAudioFilePath_, defaultPath);
  GetAudioStyleInfo();
}
