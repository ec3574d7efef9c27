#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/headset/AudioDeviceRecords.h"
#include "device/headset/CQuillmarLightingDevice.h"
#include "device/headset/HeadsetLedWriter.h"
#include "dui/CDuiString.h"
#include "storage/CHs6533Profiledata.h"

class IMagicPanel;
class IVoicePanel;

namespace DuiLib {
class CControlUI;
}

// The USB headset and its page: 13 LEDs driven frame by frame with output
// reports, the lighting block, and the sound settings kept per profile and
// applied through the audio chip's library (when there is one: without it
// they are kept, shown and saved, not heard).
class CQuillmarHS6533Device : public CQuillmarLightingDevice {
 public:
  static constexpr int kBandCount = CHs6533Profiledata::kBandCount;
  static constexpr int kCustomEqType = CHs6533Profiledata::kCustomPreset;

  // The working SystemSetStages record.
  struct SystemSetStages {
    int MagicEnable = 0;
    int MagicType = 0;
    int EqType = 0;
    int CustomEqSeletIndex = 0;
    int MicInSelect = 0;
    int MicInValue = 0;
    int MicMoniterSelect = 0;
    int MicMoniterValue = 0;
  };

  CQuillmarHS6533Device();
  ~CQuillmarHS6533Device() override;

  LPCTSTR GetClass() const override { return "QuillmarHS6533Device"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;

  void InitPage() override;
  // The frame on the page's light buttons (the preview).
  void PushLightFrame() override;
  // Endpoints the sound server added since arrival are taken (the connected
  // headset is served on every tick of the preview clock, shown or not).
  void OnPreviewTick() override;
  // The synchronised colour goes out as the light thread's frames do.
  void LightFrameWritten() override { WriteHeadsetLeds(); }
  void OnDeviceConnected() override;
  int LoadProfile() override;
  void RefreshPage() override;
  void LoadDefaultProfile() override;

  virtual void BuildPage();

  // Hands the frame's twelve LED reports to the headset's writer thread;
  // never waits for the headset. Called by whoever finished a frame: the
  // light thread after each pass, the light synchronisation after each step.
  // Any thread.
  void WriteHeadsetLeds();

  // Audio chip (UI thread): start-up, endpoints, defaults, reading.
  void InitAudioChip();
  void EnsureChipDefaults();
  void ReadChipSettings();
  // Sound setters of the page.
  void ApplyEqPreset(int preset);
  int SetEqBandGain(int band);  // the chip's result
  void ApplyCustomEq();
  void SetMicInVolume();
  void SetMicInMute();
  void SetMicMoniterVolume();
  void SetMicMoniterMute();
  void EnableMagicVoice();
  void SelectMagicVoice(int voice);
  // 1 saved, 0 the name is used (compared without case), -1 nothing to save
  // or 20 custom equalisers already.
  int SaveCustomEq();
  void DeleteCustomEq();

  const SystemSetStages& GetSystemSetStages() const { return systemSetStages; }
  const std::vector<int>& GetEqGains() const { return eqGains; }
  const std::vector<DuiLib::CDuiString>& GetCustomEqNames() const { return customEqNames; }
  const HeadsetLedWriter& ledWriter() const { return *ledWriter_; }

 protected:
  CBasicProfiledata& Profile() override { return profileData; }
  // Ten gains, zeros for what `gains` lacks.
  static std::vector<int> TenGains(std::vector<int> gains);
  IVoicePanel* Voice() const;
  IMagicPanel* Magic() const;
  // Endpoints chosen again (with defaults and a read) when `always` or when
  // a record is unchosen or gone; true when they were.
  bool ChooseAudioDevices(bool always);
  // After a profile switch, reset or restore: the equaliser to the chip and
  // the chip's six fields read back.
  void SyncChipWithProfile();
  void WriteEqualiserBands();
  void StoreSystemSetStages();
  void SetLevel(bool monitor);
  void ToggleMute(bool monitor);
  void ShowChipMessage(const char* text);
  // A zeroed property buffer.
  uint8_t* PropertyBuffer(int index);
  std::optional<std::string> ReadChip(const AudioDeviceRecord& record, const char* name,
                                      const int32_t* aux, int buffer);
  int WriteChip(const AudioDeviceRecord& record, const char* name, const void* value32,
                const int32_t* aux, int buffer);
  int WriteChipInt(const AudioDeviceRecord& record, const char* name, int32_t value,
                   const int32_t* aux, int buffer);
  int WriteChipLevel(const AudioDeviceRecord& record, const char* name, float value,
                     const int32_t* aux, int buffer);

  CHs6533Profiledata profileData;
  DuiLib::CControlUI* voicePanel = nullptr;
  DuiLib::CControlUI* magicPanel = nullptr;
  SystemSetStages systemSetStages;
  int monitorMuted = 0;
  int micMuted = 0;
  std::array<std::vector<uint8_t>, 5> propertyBuffers;
  std::vector<int> eqGains = std::vector<int>(kBandCount, 0);
  std::vector<DuiLib::CDuiString> customEqNames;

 private:
  std::unique_ptr<HeadsetLedWriter> ledWriter_;
};
