// CMainWnd's music lighting: spectrum frames into band levels for the
// selected keyboard or mouse, another program's colours for the first
// keyboard, and the music-lighting controls of the lighting panel.
#include <cstring>

#include "app/CMainWnd.h"
#include "app/ColourEditValue.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/tables/DeviceTypes.h"
#include "music/AudioRecorder.h"
#include "platform/clock/Clock.h"
#include "panels/CLightControlUI.h"

using DuiLib::CDuiString;

namespace {

CLightControlUI* PanelOf(CQuillmarUSBDevice* page) {
  return page ? dynamic_cast<CLightControlUI*>(page->GetLightControl()) : nullptr;
}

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

}  // namespace

void CMainWnd::StartMusicCapture() {
  CAudioRecorImpl* recorder = CAudioRecorImpl::GetInstance();
  recorder->Command(CAudioRecorImpl::kCommandMagic, CAudioRecorImpl::kSetTarget,
                    reinterpret_cast<LPARAM>(m_hWnd));
  recorder->Command(CAudioRecorImpl::kCommandMagic, CAudioRecorImpl::kStart, 0);
}

void CMainWnd::AverageSpectrumBand(const int* values, int& level) {
  MusicLightStep::AverageSpectrumBand(values, level);
}

void CMainWnd::OnAudioSpectrum() {
  std::array<int32_t, kSpectrumBins> frame;
  static_assert(sizeof(frame) == sizeof(m_spectrum));
  std::memcpy(frame.data(), m_spectrum.data(), sizeof(frame));
  m_musicStep.BeginFrame(frame.data(), platform::CurrentClock().NowMs());
  for (const DeviceMatchEntry& entry : m_DeviceEntries) {
    if (entry.connected.load() != 1) continue;
    if (entry.deviceType == DEVTYPE_KEYBOARD || entry.deviceType == DEVTYPE_KEYBOARD_RECEIVER) {
      if (!m_musicStep.KeyboardPass()) continue;
      if (CQuillmarUSBDevice* keyboard = At(m_KeyboardDevices, m_nSelectedKeyboard))
        keyboard->SetMusicLevels(m_musicStep.Levels(), kSpectrumBins);
    } else if (entry.deviceType == DEVTYPE_MOUSE || entry.deviceType == DEVTYPE_MOUSE_RECEIVER) {
      if (!m_musicStep.MousePass()) continue;
      // From the buffer's second entry: what is left of it, 499 values.
      if (CQuillmarUSBDevice* mouse = At(m_MouseDevices, m_nSelectedMouse))
        mouse->SetMusicLevels(m_musicStep.Levels() + 1, kSpectrumBins - 1);
    }
  }
}

void CMainWnd::OnHostColorData() {
  if (m_KeyboardDevices.empty() || m_KeyboardDevices.front() == nullptr) return;
  std::array<int, 6> values;
  static_assert(sizeof(values) == sizeof(m_bands));
  std::memcpy(values.data(), m_bands.data(), sizeof(values));
  m_KeyboardDevices.front()->SetMusicBands(values.data(), static_cast<int>(values.size()));
}

void CMainWnd::OnAudioLightChanged() {
  AudioWriteBack(GetSelectedDevice(), 1, [](AudioLightInfo&) {});
}

void CMainWnd::OnAudioColorTargetChanged() {
  AudioWriteBack(GetSelectedDevice(), 0, [](AudioLightInfo&) {});
}

void CMainWnd::OnAudioPaletteColorChanged() {
  CQuillmarUSBDevice* page = GetSelectedDevice();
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

void CMainWnd::OnAudioColorEdited(int channel) {
  if (channel < 0 || channel > 2) return;
  CQuillmarUSBDevice* page = GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  if (panel == nullptr) return;
  const CDuiString text = panel->GetAudioColorText(channel);
  const auto value = static_cast<uint8_t>(ColourEditValue(text.view()));
  AudioWriteBack(page, 0, [channel, value](AudioLightInfo& info) {
    const bool foreground = info.ColorTypeFlags != 0;
    constexpr uint8_t AudioLightInfo::* kForeground[] = {
        &AudioLightInfo::FgColorR, &AudioLightInfo::FgColorG, &AudioLightInfo::FgColorB};
    constexpr uint8_t AudioLightInfo::* kBackground[] = {
        &AudioLightInfo::BkColorR, &AudioLightInfo::BkColorG, &AudioLightInfo::BkColorB};
    info.*(foreground ? kForeground : kBackground)[channel] = value;
    if (foreground) info.SevenColorFlags = 0;
  });
}

void CMainWnd::OnAudioColorOptionClicked(int n) {
  CQuillmarUSBDevice* page = GetSelectedDevice();
  CLightControlUI* panel = PanelOf(page);
  if (panel == nullptr) return;
  const DWORD colour = panel->GetAudioColorOptionColor(n);
  AudioWriteBack(page, 1, [colour](AudioLightInfo& info) {
    SetTarget(info, colour);
    if (info.ColorTypeFlags != 0) info.SevenColorFlags = 0;
  });
}

void CMainWnd::ClearAudioBackgroundColor() {
  AudioWriteBack(GetSelectedDevice(), 1, [](AudioLightInfo& info) { SetBackground(info, 0); });
}
