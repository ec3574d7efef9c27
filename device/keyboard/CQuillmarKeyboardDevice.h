#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "device/CQuillmarUSBDevice.h"
#include "device/keyboard/KeyButtonMarks.h"
#include "device/keyboard/KeyColourBuffer.h"
#include "device/keyboard/KeyboardParameterBlock.h"
#include "device/keyboard/KeyboardParameterState.h"
#include "device/keys/KeyAssignmentText.h"
#include "device/keys/KeyTransfers.h"
#include "storage/CKeyboardProfiledata.h"

class KeyboardLightEngine;
class LightFrameSender;

namespace DuiLib {
class COptionUI;
class CSliderUI;
class CLabelUI;
class CEditUI;
}  // namespace DuiLib

// The keyboard and its page: key and light buttons by key index, the 34-byte
// parameter block, the key and LED tables read at connection, the system
// page and the per-key colours of the custom lighting mode (20).
class CQuillmarKeyboardDevice : public CQuillmarUSBDevice {
 public:
  static constexpr int kKeyCount = 170;
  static constexpr int kFnKey = 110;
  static constexpr uint8_t kCustomColourMode = 20;

  CQuillmarKeyboardDevice();
  ~CQuillmarKeyboardDevice() override;

  LPCTSTR GetClass() const override { return "QuillmarKeyboardDevice"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;

  void InitPage() override;
  int ApplyProfile() override;
  int ApplyLighting(const LightInfo& info) override;
  void PushLightFrame() override;
  bool StreamsLightFrames() const override;
  void OnDeviceConnected() override;
  void ResyncFromDevice() override;
  void ReadDeviceStatus() override;
  int CheckWirelessLink() override;
  int LoadProfile() override;
  void RefreshPage() override;
  void LoadDefaultProfile() override;
  // Slot and current profile; the further three are ignored. 0 when the
  // transport is closed, else 1 or the first failing transport result.
  int WriteParameters(int profileSlot, int currentProfile, int, int, int) override;
  void LoadPanelLists() override;
  void SelectFunctionTab(int functionId) override;
  void UpdateProfilePaths() override;
  DuiLib::CDuiString GetProfilePath() override;
  int SaveProfile() override;
  void SetLightListIndex(int index) override;
  void SetLightInfo(LightInfo info) override;
  void SetAudioLightInfo(AudioLightInfo info) override;
  AudioLightInfo GetAudioLightInfo(int takeColourButton) override;
  void SelectKey(int keyIndex) override;
  void SelectSecondLayerKey(int keyIndex) override;
  void StoreHardwareProfile(int profile, int value) override;
  // UI thread (the notification reader hands reports over): a key press or
  // release by device position, for the reactive modes.
  void OnDeviceKeyEvent(int position, int action) override;
  // UI thread: spectrum levels (count = ints available) and host colour.
  void SetMusicLevels(const int* levels, int count) override;
  void SetMusicBands(const int* values, int count) override;

  // Keys and macros: the assignment list, its device table and the macros it uses.
  void ClearMissingMacroKeys() override;
  CBasicProfiledata* GetProfileData() override { return &profileData; }
  std::vector<int> GetMacroList() override;
  int WriteKeyTable(int page, std::vector<KeyListEntry> keys) override;
  int WriteStoredKeyTable(int page) override;
  int WriteStoredSecondKeyTable(int page) override;
  int WriteSecondKeyTable(int page, std::vector<KeyListEntry> keys) override;
  int WriteMacros(std::vector<int> macroIndexes) override;
  std::vector<KeyListEntry> GetKeyAssignments() const { return keyList; }
  // The page's key-assignment panel; null while the page has none.
  DuiLib::CControlUI* GetKeySetPanel() const { return keySetPanel; }
  // Replaces the list; the profile entry takes the current halves (no file write).
  void SetKeyAssignments(std::vector<KeyListEntry> keys);
  // Replaces the selected key's entry; without a selected key in the list
  // nothing changes (traced).
  void SetSelectedKeyAssignment(KeyListEntry entry);
  // Into the other profile entry the profile data has loaded.
  void SetOtherProfileKeyAssignments(std::vector<KeyListEntry> keys);
  // Every key's assignment text into its button's tooltip, then the repeat texts.
  void ShowKeyAssignments();
  void ShowKeyTooltip(int keyIndex, const DuiLib::CDuiString& text);

  virtual void BuildPage();

  // Custom light groups of mode 20.
  virtual void SetCustomLightGroup(int group);
  virtual void LoadCustomLightGroup();
  virtual void FillCustomLightGroup(bool on);
  virtual void EffectBrightnessOnly();  // the light thread's mode-20 generator
  virtual void ReloadCustomLightGroup();
  virtual void WriteCustomLightColours();
  virtual void PaintCustomKey(int keyIndex);

  // (Repeat, RepeatDelay), (Key6Flag, PollingRate), (WFlag, WinFlag), low
  // half first; stored into the profile without a file write.
  void SetSystemStages(uint32_t word0, uint32_t word1, uint32_t word2);
  SystemStageWords GetSystemStages() const { return systemStages; }

  void ReadDeviceTables(int ignored);
  // 1 when a block was taken; 0 (nothing touched) when none could be read.
  int ReadParameters(int& hardwareProfile, int ignored);
  void ReadStatus();
  void BuildKeyLedMaps();

  void ResetKeyButtonMarks();
  void MarkChangedKeys();

  // System page.
  void ShowPollingRate(int n);
  void SetWinLockOption(bool on);
  bool IsWinLockSelected();
  void SetWFlagOption(bool on);
  bool IsWFlagSelected();
  void Set6FlagOption(bool on);
  bool Is6FlagSelected();
  void ShowRepeatRate(int value);
  int GetRepeatRate();
  void ShowRepeatDelay(int n);
  void ShowRepeatDelayText(int n);
  void ClearRepeatTestInput();
  void ShowRepeatInputTip();

  int WriteCurrentKeyColours();
  int WriteCustomLightGroup();
  void ReadCustomKeyColours();

 protected:
  // Mode start-ups after a mode change; mode 20 loads the group from the
  // profile (readFromDevice false) or reads it from the device.
  virtual void SetUpMode(uint8_t mode, bool readFromDevice);
  // The language text of a key through the page's hidden label.
  DuiLib::CDuiString PageLanguageText(const char* key);
  int KeysOnDevice() const { return deviceInfo[5]; }
  KeyDeviceState KeyState();
  // Language ids to texts through the page's hidden label.
  ::LanguageTextLookup PageTexts();
  std::vector<CustomKeyColour> SnapshotColours() const;
  void StoreColours(const std::vector<CustomKeyColour>& colours);
  int CustomMode();
  void SelectCustomMode(int group);
  void ApplyMarks(DuiLib::CDeviceKeyButtonUI* button, const KeyMarks& marks);
  KeyMarks MarksOf(const DuiLib::CDeviceKeyButtonUI* button) const;
  // Sends the colours to the custom group's page; pauses 200 ms after a
  // failed send when pauseOnFailure.
  int SendColours(const std::vector<CustomKeyColour>& colours, ColourScale scale,
                  bool pauseOnFailure);

  std::vector<KeyListEntry> keyList;
  std::vector<KeyListEntry> otherProfileKeys;
  SystemStageWords systemStages{};
  CKeyboardProfiledata profileData;
  KeyboardParameterBlock rawBlock{};
  KeyboardParameterState parameterState;
  KeyTableImage keyTableImage;
  std::array<uint8_t, CHidTransport::kMaxBlockSize> ledTable{};

  DuiLib::CControlUI* keySetPanel = nullptr;
  DuiLib::CControlUI* macroPanel = nullptr;
  std::array<DuiLib::COptionUI*, 4> pollingRateOptions{};
  DuiLib::COptionUI* winLockOption = nullptr;
  DuiLib::COptionUI* wFlagOption = nullptr;
  DuiLib::COptionUI* key6Option = nullptr;
  DuiLib::CSliderUI* repeatRateSlider = nullptr;
  std::array<DuiLib::COptionUI*, 4> repeatDelayOptions{};
  DuiLib::CLabelUI* repeatDelayLabel = nullptr;
  DuiLib::CEditUI* repeatInput = nullptr;
  DuiLib::CControlUI* textLabel = nullptr;

 private:
  template <typename T>
  T* PageControl(T*& cache, const DuiLib::CDuiString& name);
  KeyboardLightEngine& Engine();
  // The record's values into the parameter block, and its mode set up.
  void TakeLightParameters(const LightInfo& info);

  std::unique_ptr<LightFrameSender> frameSender_;
};
