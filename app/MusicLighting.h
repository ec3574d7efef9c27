#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "app/ActionGroupOwner.h"
#include "device/tables/DeviceMatchEntry.h"
#include "dui/CDuiString.h"
#include "music/AudioStyleInfo.h"
#include "music/MusicLightStep.h"

// Music lighting: spectrum frames into band levels for the selected keyboard
// or mouse, another program's colours for the first keyboard, the lighting
// panel's music colours, and the music-light styles of AudioFile.json
// (loaded at start-up, stored when the music window is confirmed, reset to
// the default copy with the profile).
class MusicLighting {
 public:
  class Owner : public virtual ActionGroupOwner {
   public:
    virtual const std::vector<DeviceMatchEntry>& DeviceEntries() const = 0;
    virtual const std::vector<CQuillmarUSBDevice*>& KindPages(int kind) const = 0;
    virtual int GetSelectedKeyboardIndex() const = 0;
    virtual int GetSelectedMouseIndex() const = 0;
    virtual std::string GetDefaultDataFolder() const = 0;
    virtual std::string GetUserDataFolder() const = 0;

   protected:
    ~Owner() = default;
  };

  explicit MusicLighting(Owner& owner) : owner_(owner) {}

  // Names the owner as the capture's receiver and starts music capture.
  void StartMusicCapture();
  // A spectrum frame or another program's colours as another program sent
  // them: longer data is cut, the rest of the buffer zeroed.
  void ReceiveSpectrum(const void* data, uint32_t size);
  void ReceiveBands(const void* data, uint32_t size);
  void OnAudioSpectrum();
  void OnHostColorData();

  // The lighting panel's music colours to the selected device.
  void OnAudioLightChanged();
  void OnAudioColorTargetChanged();
  void OnAudioPaletteColorChanged();
  void OnAudioColorEdited(int channel);  // 0 red, 1 green, 2 blue
  void OnAudioColorOptionClicked(int n);
  void ClearAudioBackgroundColor();

  // AudioFile.json's "Device" and the styles record it holds.
  void LoadAudioStyles();
  void SetUserAudioFilePath(const DuiLib::CDuiString& path);
  AudioStyleInfo GetAudioStyleInfo();
  void StoreAudioStyleInfo(const AudioStyleInfo& info);
  void SaveAudioStyles();
  // 0 when written; otherwise nonzero, the file left as it was.
  int WriteAudioFileDevice(const Json::Value& device, const DuiLib::CDuiString& path);
  void ResetAudioStyles();
  const AudioStyleInfo& AudioStyles() const { return styles_; }

  const MusicLightStep& MusicStep() const { return step_; }
  const std::array<uint8_t, 2000>& SpectrumBuffer() const { return spectrum_; }
  const std::array<uint8_t, 24>& BandBuffer() const { return bands_; }
  uint32_t SpectrumLength() const { return spectrumLength_; }
  uint32_t BandLength() const { return bandLength_; }

 private:
  Owner& owner_;
  AudioStyleInfo styles_;
  Json::Value audioFileDevice_;
  DuiLib::CDuiString userAudioFilePath_;
  std::array<uint8_t, 2000> spectrum_{};
  std::array<uint8_t, 24> bands_{};
  uint32_t spectrumLength_ = 0;
  uint32_t bandLength_ = 0;
  MusicLightStep step_;
};
