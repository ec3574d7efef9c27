#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "device/headset/BuiltinEqPresets.h"
#include "device/headset/CQuillmarHS6533Device.h"
#include "device/headset/IVoicePanel.h"
#include "platform/audiochip/PropertyText.h"
#include "platform/trace/DebugOutput.h"
#include "storage/ShellServices.h"

using platform::audiochip::AudioChipLibrary;
using platform::audiochip::kCaptureList;
using platform::audiochip::kPropertyBufferSize;
using platform::audiochip::kPropertyRead;
using platform::audiochip::kPropertyWrite;
using platform::audiochip::kRenderList;
using platform::audiochip::ParsePropertyInteger;

namespace {

// Buffers: write value and aux, read value and aux, render-side defaults.
enum Buffer { kWriteValue, kWriteAux, kReadValue, kReadAux, kRenderValue };

constexpr int32_t kMicAux = -1;
constexpr int32_t kMonitorAux = 0;
constexpr int32_t kVirtualSurroundArg[3] = {4, -1, 0};
constexpr int kMaxCustomEq = 20;

// A chip level (0.0-1.0 as text) on the slider's scale, rounded.
std::optional<int> LevelPercent(const std::string& text) {
  float level = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(level) ||
      level < 0 || level > 1) {
    return std::nullopt;
  }
  return static_cast<int>(std::lround(level * 100.0f));
}

}  // namespace

IVoicePanel* CQuillmarHS6533Device::Voice() const {
  return voicePanel ? static_cast<IVoicePanel*>(voicePanel->GetInterface(IVoicePanel::kInterfaceName))
                    : nullptr;
}

IMagicPanel* CQuillmarHS6533Device::Magic() const {
  return magicPanel ? static_cast<IMagicPanel*>(magicPanel->GetInterface(IMagicPanel::kInterfaceName))
                    : nullptr;
}

void CQuillmarHS6533Device::ShowChipMessage(const char* text) {
  static std::mutex lock;
  static std::set<std::string> shown;
  {
    std::lock_guard guard(lock);
    if (!shown.insert(text).second) return;
  }
  ShowShellMessageBox(mainWindow, nullptr, DuiLib::CDuiString(text), 96, false, 0);
}

uint8_t* CQuillmarHS6533Device::PropertyBuffer(int index) {
  std::vector<uint8_t>& buffer = propertyBuffers[static_cast<size_t>(index)];
  buffer.assign(kPropertyBufferSize, 0);
  return buffer.data();
}

std::optional<std::string> CQuillmarHS6533Device::ReadChip(const AudioDeviceRecord& record,
                                                           const char* name,
                                                           const int32_t* aux, int buffer) {
  AudioChipLibrary* library = platform::audiochip::LoadConfLib();
  if (library == nullptr || !record.chosen()) return std::nullopt;
  uint8_t* value = PropertyBuffer(buffer);
  const int32_t* auxData = nullptr;
  if (aux != nullptr) {
    uint8_t* words = PropertyBuffer(kReadAux);
    std::memcpy(words, aux, sizeof(int32_t) * (aux == kVirtualSurroundArg ? 3 : 1));
    auxData = reinterpret_cast<const int32_t*>(words);
  }
  if (library->PropertyControl(record.info, name, value, auxData, kPropertyRead) != 0) {
    return std::nullopt;
  }
  const void* end = std::memchr(value, 0, kPropertyBufferSize);
  if (end == nullptr) {
    DebugOutput(std::string("headset: chip text of ") + name + " unterminated");
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(value));
}

int CQuillmarHS6533Device::WriteChip(const AudioDeviceRecord& record, const char* name,
                                     const void* value32, const int32_t* aux, int buffer) {
  AudioChipLibrary* library = platform::audiochip::LoadConfLib();
  if (library == nullptr || !record.chosen()) return -1;
  uint8_t* value = PropertyBuffer(buffer);
  std::memcpy(value, value32, 4);
  const int32_t* auxData = nullptr;
  if (aux != nullptr) {
    uint8_t* words = PropertyBuffer(kWriteAux);
    std::memcpy(words, aux, sizeof(int32_t) * (aux == kVirtualSurroundArg ? 3 : 1));
    auxData = reinterpret_cast<const int32_t*>(words);
  }
  return library->PropertyControl(record.info, name, value, auxData, kPropertyWrite);
}

int CQuillmarHS6533Device::WriteChipInt(const AudioDeviceRecord& record, const char* name,
                                        int32_t value, const int32_t* aux, int buffer) {
  return WriteChip(record, name, &value, aux, buffer);
}

int CQuillmarHS6533Device::WriteChipLevel(const AudioDeviceRecord& record, const char* name,
                                          float value, const int32_t* aux, int buffer) {
  return WriteChip(record, name, &value, aux, buffer);
}

void CQuillmarHS6533Device::InitAudioChip() {
  AudioChipLibrary* library = platform::audiochip::LoadConfLib();
  if (library == nullptr) {
    DebugOutput("headset: no audio-chip library; sound settings are kept, not applied");
    return;
  }
  if (library->ConfLibInit() != 0) ShowChipMessage("ConfLibInit called failed!");
  ChooseAudioDevices(true);
}

bool CQuillmarHS6533Device::ChooseAudioDevices(bool always) {
  AudioChipLibrary* library = platform::audiochip::LoadConfLib();
  if (library == nullptr) return false;
  library->CreateDeviceList();
  if (!always && AudioDevicePresent(*library, kRenderList, RenderAudioDevice()) &&
      AudioDevicePresent(*library, kCaptureList, CaptureAudioDevice())) {
    return false;
  }
  uint32_t count = 0;
  library->GetDeviceCount(kRenderList, &count);
  if (count == 0) return false;
  PickAudioDevices(*library, [this](const char* text) { ShowChipMessage(text); });
  EnsureChipDefaults();
  ReadChipSettings();
  return true;
}

void CQuillmarHS6533Device::EnsureChipDefaults() {
  const AudioDeviceRecord& render = RenderAudioDevice();
  const AudioDeviceRecord& capture = CaptureAudioDevice();
  struct Default {
    bool render;
    const char* name;
    const int32_t* aux;
    bool level;
    bool auxOnWrite;
  };
  static const int32_t mic[1] = {kMicAux};
  static const int32_t monitor[1] = {kMonitorAux};
  const Default defaults[] = {
      {true, "VirtualSurroundEffectControl", kVirtualSurroundArg, false, true},
      {false, "Enable_ENC_LFX", monitor, false, false},
      {false, "VolumeControl", mic, true, true},
      {true, "Enable_EQ_GFX", nullptr, false, true},
      {true, kEqBandProperties[0], nullptr, false, true},
      {true, kEqBandProperties[1], nullptr, false, true},
      {true, kEqBandProperties[2], nullptr, false, true},
      {true, kEqBandProperties[3], nullptr, false, true},
      {true, kEqBandProperties[4], nullptr, false, true},
      {true, kEqBandProperties[5], nullptr, false, true},
      {true, kEqBandProperties[6], nullptr, false, true},
      {true, kEqBandProperties[7], nullptr, false, true},
      {true, kEqBandProperties[8], nullptr, false, true},
      {true, kEqBandProperties[9], nullptr, false, true},
      {true, "Enable_RFX_GFX", nullptr, false, true},
      {true, "RFX_ENVIRONMENT", nullptr, false, true},
      {true, "RFX_ROOMSIZE", nullptr, false, true},
      {false, "MuteControl", nullptr, false, true},
      {false, "VolumeScalarControl", mic, true, true},
      {false, "AAVolumeControl", monitor, true, true},
      {false, "AAMuteControl", nullptr, false, true},
      {false, "AAVolumeScalarControl", monitor, true, true},
      {false, "Enable_MAGICVOICE", nullptr, false, true},
      {false, "MagicVoice_Selection", nullptr, false, true},
  };
  for (const Default& item : defaults) {
    const AudioDeviceRecord& record = item.render ? render : capture;
    const int buffer = item.render ? kRenderValue : kReadValue;
    if (ReadChip(record, item.name, item.aux, buffer)) continue;
    const int32_t* aux = item.auxOnWrite ? item.aux : nullptr;
    if (item.level) {
      WriteChipLevel(record, item.name, 0.0f, aux, item.render ? kRenderValue : kWriteValue);
    } else {
      WriteChipInt(record, item.name, 0, aux, item.render ? kRenderValue : kWriteValue);
    }
  }
}

void CQuillmarHS6533Device::ReadChipSettings() {
  const AudioDeviceRecord& capture = CaptureAudioDevice();
  static const int32_t mic[1] = {kMicAux};
  static const int32_t monitor[1] = {kMonitorAux};
  auto readInt = [&](const char* name) -> std::optional<int> {
    auto text = ReadChip(capture, name, nullptr, kReadValue);
    return text ? ParsePropertyInteger(*text) : std::nullopt;
  };
  auto readLevel = [&](const char* name, const int32_t* aux) -> std::optional<int> {
    auto text = ReadChip(capture, name, aux, kReadValue);
    return text ? LevelPercent(*text) : std::nullopt;
  };
  if (auto muted = readInt("MuteControl")) {
    micMuted = *muted;
    systemSetStages.MicInSelect = micMuted == 0 ? 1 : 0;
  }
  if (auto level = readLevel("VolumeScalarControl", mic)) systemSetStages.MicInValue = *level;
  if (ReadChip(capture, "GetAAMaxVol", nullptr, kReadValue)) {
    if (auto muted = readInt("AAMuteControl")) {
      monitorMuted = *muted;
      systemSetStages.MicMoniterSelect = monitorMuted == 0 ? 1 : 0;
    }
    if (auto level = readLevel("AAVolumeScalarControl", monitor)) {
      systemSetStages.MicMoniterValue = *level;
    }
  }
  if (auto on = readInt("Enable_MAGICVOICE")) {
    if ((capture.supportFlags & kMagicVoiceSupportFlag) != 0) systemSetStages.MagicEnable = *on;
  }
  if (auto voice = readInt("MagicVoice_Selection")) {
    if (*voice >= 0 && *voice <= 3) systemSetStages.MagicType = *voice + 1;
  }
}

void CQuillmarHS6533Device::StoreSystemSetStages() {
  const SystemSetStages& s = systemSetStages;
  profileData.SetSystemSetStages(s.MagicEnable, s.MagicType, s.EqType, s.CustomEqSeletIndex,
                                 s.MicInSelect, s.MicInValue, s.MicMoniterSelect,
                                 s.MicMoniterValue);
}

void CQuillmarHS6533Device::WriteEqualiserBands() {
  const AudioDeviceRecord& render = RenderAudioDevice();
  WriteChipInt(render, "Enable_EQ_GFX", 1, nullptr, kWriteValue);
  for (int band = 0; band < kEqBandCount; ++band) {
    WriteChipInt(render, kEqBandProperties[band], eqGains[band], nullptr, kWriteValue);
  }
}

void CQuillmarHS6533Device::ApplyEqPreset(int preset) {
  IVoicePanel* voice = Voice();
  if (preset == kCustomEqType) {
    systemSetStages.EqType = kCustomEqType;
    if (voice != nullptr) {
      voice->SelectEqPreset(kCustomEqType);
      voice->EnableCustomEq(true);
    }
    ApplyCustomEq();
    SaveProfile();
    return;
  }
  if (preset < 1 || preset > kBuiltinEqPresetCount) return;
  const auto& gains = BuiltinEqPresets[static_cast<size_t>(preset - 1)];
  const AudioDeviceRecord& render = RenderAudioDevice();
  WriteChipInt(render, "Enable_EQ_GFX", 1, nullptr, kWriteValue);
  for (int band = 0; band < kEqBandCount; ++band) {
    if (voice != nullptr) voice->SetEqBandValue(band, gains[band]);
    eqGains[band] = gains[band];
    WriteChipInt(render, kEqBandProperties[band], gains[band], nullptr, kWriteValue);
  }
  systemSetStages.EqType = preset;
  if (voice != nullptr) {
    voice->SelectEqPreset(preset);
    voice->EnableCustomEq(false);
  }
  StoreSystemSetStages();
  profileData.SetEqPresetValue(preset, eqGains);
  SaveProfile();
}

int CQuillmarHS6533Device::SetEqBandGain(int band) {
  IVoicePanel* voice = Voice();
  if (voice == nullptr || band < 0 || band >= kEqBandCount) return -1;
  if (systemSetStages.EqType != kCustomEqType) {
    systemSetStages.EqType = kCustomEqType;
    voice->SelectEqPreset(kCustomEqType);
    voice->SelectCustomEq(-1);
    voice->EnableCustomEq(true);
  }
  return WriteChipInt(RenderAudioDevice(), kEqBandProperties[band], voice->GetEqBandValue(band),
                      nullptr, kWriteValue);
}

void CQuillmarHS6533Device::ApplyCustomEq() {
  IVoicePanel* voice = Voice();
  const int selected = voice != nullptr ? voice->GetSelectedCustomEq() : -1;
  if (selected < 0) return;
  eqGains = TenGains(profileData.GetCustomEqValues(selected));
  if (voice != nullptr) {
    for (int band = 0; band < kEqBandCount; ++band) voice->SetEqBandValue(band, eqGains[band]);
  }
  WriteEqualiserBands();
  systemSetStages.CustomEqSeletIndex = selected;
  StoreSystemSetStages();
  SaveProfile();
}

void CQuillmarHS6533Device::SetLevel(bool monitor) {
  IVoicePanel* voice = Voice();
  if (voice == nullptr) return;
  static const int32_t mic[1] = {kMicAux};
  static const int32_t monitorAux[1] = {kMonitorAux};
  int& stored = monitor ? systemSetStages.MicMoniterValue : systemSetStages.MicInValue;
  const int level = monitor ? voice->GetMicMoniterLevel() : voice->GetMicInLevel();
  const int result = WriteChipLevel(CaptureAudioDevice(),
                                    monitor ? "AAVolumeScalarControl" : "VolumeScalarControl",
                                    static_cast<float>(level) / 100.0f, monitor ? monitorAux : mic,
                                    kWriteValue);
  if (result != 0) {
    // The slider goes back to what the chip still plays.
    if (monitor) {
      voice->SetMicMoniterLevel(stored);
    } else {
      voice->SetMicInLevel(stored);
    }
    return;
  }
  stored = level;
  StoreSystemSetStages();
  SaveProfile();
}

void CQuillmarHS6533Device::ToggleMute(bool monitor) {
  IVoicePanel* voice = Voice();
  int& muted = monitor ? monitorMuted : micMuted;
  int& selected = monitor ? systemSetStages.MicMoniterSelect : systemSetStages.MicInSelect;
  const int wanted = muted == 0 ? 1 : 0;
  auto show = [&](int state) {
    if (voice == nullptr) return;
    if (monitor) {
      voice->SetMicMoniterChecked(state == 0);
    } else {
      voice->SetMicInChecked(state == 0);
    }
  };
  show(wanted);
  if (WriteChipInt(CaptureAudioDevice(), monitor ? "AAMuteControl" : "MuteControl", wanted,
                   nullptr, kWriteValue) != 0) {
    show(muted);  // the chip keeps its state; so do the panel and the record
    return;
  }
  muted = wanted;
  selected = muted == 0 ? 1 : 0;
  StoreSystemSetStages();
  SaveProfile();
}

void CQuillmarHS6533Device::SetMicInVolume() { SetLevel(false); }
void CQuillmarHS6533Device::SetMicMoniterVolume() { SetLevel(true); }
void CQuillmarHS6533Device::SetMicInMute() { ToggleMute(false); }
void CQuillmarHS6533Device::SetMicMoniterMute() { ToggleMute(true); }

void CQuillmarHS6533Device::EnableMagicVoice() {
  IMagicPanel* magic = Magic();
  if (magic == nullptr) return;
  const bool on = magic->IsMagicEnabled();
  magic->EnableMagicLayout(on);
  const AudioDeviceRecord& capture = CaptureAudioDevice();
  WriteChipInt(capture, "Enable_MAGICVOICE", on ? 1 : 0, nullptr, kWriteValue);
  if (on) WriteChipInt(capture, "Enable_MICECHO", 0, nullptr, kWriteValue);
  systemSetStages.MagicEnable = on ? 1 : 0;
  StoreSystemSetStages();
  SaveProfile();
}

void CQuillmarHS6533Device::SelectMagicVoice(int voice) {
  if (voice <= 0) return;
  WriteChipInt(CaptureAudioDevice(), "MagicVoice_Selection", voice - 1, nullptr, kWriteValue);
  systemSetStages.MagicType = voice;
  if (IMagicPanel* magic = Magic()) magic->SelectMagicOption(voice);
  StoreSystemSetStages();
  SaveProfile();
}

int CQuillmarHS6533Device::SaveCustomEq() {
  IVoicePanel* voice = Voice();
  if (voice == nullptr) return -1;
  const DuiLib::CDuiString name = voice->GetCustomEqName();
  auto takeSliders = [&] {
    for (int band = 0; band < kEqBandCount; ++band) eqGains[band] = voice->GetEqBandValue(band);
  };
  if (name.IsEmpty()) {
    const int selected = voice->GetSelectedCustomEq();
    if (selected < 0) return -1;
    takeSliders();
    systemSetStages.CustomEqSeletIndex = selected;
    StoreSystemSetStages();
    profileData.SetCustomEqValue(selected, eqGains);
    SaveProfile();
    return 1;
  }
  const int rows = voice->GetCustomEqCount();
  if (rows >= kMaxCustomEq) return -1;
  for (int row = 0; row < rows; ++row) {
    if (voice->GetCustomEqText(row).CompareCaseFolded(name.str()) == 0) return 0;
  }
  voice->AddCustomEq(name);
  const int count = voice->GetCustomEqCount();
  customEqNames.push_back(name);
  takeSliders();
  systemSetStages.CustomEqSeletIndex = count - 1;
  voice->SelectCustomEq(count - 1);
  StoreSystemSetStages();
  profileData.SetCustomEqValue(count - 1, eqGains);
  profileData.SetCustomEqNames(customEqNames);
  SaveProfile();
  return 1;
}

void CQuillmarHS6533Device::DeleteCustomEq() {
  IVoicePanel* voice = Voice();
  if (voice == nullptr) return;
  const int selected = voice->GetSelectedCustomEq();
  if (selected < 0) return;
  const int before = voice->GetCustomEqCount();
  voice->RemoveCustomEqAt(selected);
  const int count = voice->GetCustomEqCount();
  if (count >= 1) {
    customEqNames.clear();
    for (int row = 0; row < count; ++row) customEqNames.push_back(voice->GetCustomEqText(row));
    // Each remaining name keeps its own gains.
    for (int index = selected; index + 1 < before; ++index) {
      profileData.SetCustomEqValue(index, profileData.GetCustomEqValues(index + 1));
    }
    systemSetStages.CustomEqSeletIndex = 0;
    voice->SelectCustomEq(0);
    StoreSystemSetStages();
    eqGains = TenGains(profileData.GetCustomEqValues(0));
    for (int band = 0; band < kEqBandCount; ++band) voice->SetEqBandValue(band, eqGains[band]);
    profileData.SetCustomEqNames(customEqNames);
  } else {
    voice->SelectEqPreset(1);
    systemSetStages.EqType = 1;
    StoreSystemSetStages();
    eqGains = TenGains(profileData.GetEqPresetValues(1));
    for (int band = 0; band < kEqBandCount; ++band) voice->SetEqBandValue(band, eqGains[band]);
    voice->EnableCustomEq(false);
    customEqNames.clear();
    profileData.SetCustomEqNames(customEqNames);
  }
  SaveProfile();
}
