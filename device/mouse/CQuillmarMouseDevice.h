#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device/CQuillmarUSBDevice.h"
#include "device/keys/KeyTransfers.h"
#include "device/mouse/MouseDpiScale.h"
#include "device/mouse/MouseParameterBlock.h"
#include "device/mouse/MouseParameterState.h"
#include "device/mouse/MouseSystemStages.h"
#include "storage/CMouseProfiledata.h"

namespace DuiLib {
class COptionUI;
class CSliderUI;
class CEditUI;
class CButtonUI;
class CListUI;
}  // namespace DuiLib

// The mouse and its page, by cable or through its receiver: the 71-byte
// parameter block, five DPI stages and the report rate, the key table read
// at connection, the logo LEDs and the page's DPI, report-rate, cursor and
// key-row controls.
class CQuillmarMouseDevice : public CQuillmarUSBDevice {
 public:
  static constexpr int kStages = 5;
  static constexpr int kReportRates = 5;
  static constexpr int kMouseKeys = 11;

  CQuillmarMouseDevice();
  ~CQuillmarMouseDevice() override;

  LPCTSTR GetClass() const override { return "QuillmarMouseDevice"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;

  void InitPage() override;
  int ApplyProfile() override;
  int ApplyLighting(const LightInfo& info) override;
  void PushLightFrame() override;
  void OnDeviceConnected() override;
  void ResyncFromDevice() override;
  void ReadDeviceStatus() override;
  int CheckWirelessLink() override;
  int LoadProfile() override;
  void RefreshPage() override;
  void ClearMissingMacroKeys() override;
  CBasicProfiledata* GetProfileData() override { return &profileData; }
  void LoadDefaultProfile() override;
  // Slot, current profile, constant (1), screen width and height. 0 when the
  // transport is closed or the receiver's link is down, else 1 or the first
  // failing transport result.
  int WriteParameters(int profileSlot, int currentProfile, int constant, int screenWidth,
                      int screenHeight) override;
  void LoadPanelLists() override;
  // Key table and macro image over the key-assignment transfers (page 0).
  std::vector<int> GetMacroList() override;
  int WriteKeyTable(int page, std::vector<KeyListEntry> keys) override;
  int WriteStoredKeyTable(int page) override;
  int WriteMacros(std::vector<int> macroIndexes) override;
  // The four recoil files of the user folder as one image (command 0x17);
  // TransferShootData's result.
  int WriteShootData();
  void SelectFunctionTab(int functionId) override;
  void UpdateProfilePaths() override;
  DuiLib::CDuiString GetProfilePath() override;
  int SaveProfile() override;
  void SetLightListIndex(int index) override;
  void SetLightInfo(LightInfo info) override;
  void SelectKey(int keyIndex) override;
  void StoreHardwareProfile(int profile, int value) override;
  void OnMouseLightEvent() override;
  void SetLogoLedIndex(int index) override { logoLedIndex = index; }

  virtual void BuildPage();

  std::vector<KeyListEntry> GetKeyAssignments() const { return keyList; }
  // The page's key-assignment panel; null while the page has none.
  DuiLib::CControlUI* GetKeySetPanel() const { return keySetPanel; }
  // The page's recoil editor; null while the page has none.
  DuiLib::CControlUI* GetShootPanel() const { return shootPanel; }
  // Replace the list (or the selected key's entry) and store it into the
  // profile without a file write.
  void SetKeyAssignments(std::vector<KeyListEntry> keys);
  void SetSelectedKeyAssignment(KeyListEntry entry);
  // Into the other profile entry the profile data has loaded.
  void SetOtherProfileKeyAssignments(std::vector<KeyListEntry> keys);

  void ReadDeviceTables(int ignored);
  // 1 when a block was taken; 0 (nothing touched) when none could be read.
  int ReadParameters(int& hardwareProfile, int ignored);

  // DPI stages and the system stages.
  void SelectDpiStage(int stage);
  std::vector<DpiStage> GetDpiStages() const { return dpiStages; }
  void SetDpiStages(std::vector<DpiStage> stages);
  uint32_t GetDpiStageColour(int stage);
  void SetDpiStageColour(int stage, uint32_t colour);
  void SetSystemStages(uint32_t word0, uint32_t word1, uint32_t word2);
  MouseSystemStages::Words GetSystemStages() const { return systemStages.ToWords(); }
  const MouseDpiScale& GetDpiScale() const { return dpiScale; }

  // Page operations.
  void ShowDpiStageLayout(int stage, int enabled);
  int IsDpiStageEnabled(int stage);
  void ShowDpiSlider(int stage, int steps);
  int GetDpiSliderValue(int stage);
  // The typed DPI as a slider step, at most the highest step; the edit then
  // shows the step's figure. A device DPI step of 0 keeps the stage's step.
  int GetDpiEditValue(int stage);
  void ShowPollingRate(int index);
  int GetPointerSpeed();
  int IsPointerPrecisionSelected();
  int IsScrollsPageSelected();
  int GetScrollSpeed();
  int GetDoubleClickSpeed();
  int GetDoubleClickMax();
  void ShowScrollSettings(int page, int lines);
  void BuildOptionPage(int tab);
  void MarkChangedKeys();
  void ClearChangedKeyMarks();
  void ShowKeyInfoRow(int keyIndex, const DuiLib::CDuiString& text);
  void UpdateLogoToolTip();
  // Every key's assignment text into its tooltip and key row, then the logo's.
  void ShowKeyAssignments();
  bool IsKeyButtonVisible(DuiLib::CControlUI* button) const;

 protected:
  DuiLib::CDuiString PageLanguageText(const char* key);
  template <typename T>
  T* PageControl(T*& cache, const DuiLib::CDuiString& name);
  // A DPI row's control, or null (traced) when the page lacks it.
  template <typename T>
  T* StageControl(std::array<T*, kStages>& cache, const char* prefix, int stage);
  void BindPanelButtons(DuiLib::CControlUI* panel);
  void ApplyDpiRanges();

  std::vector<KeyListEntry> keyList;
  std::vector<DpiStage> dpiStages;
  MouseSystemStages systemStages;
  MouseParameterState parameterState;
  MouseParameterBlock rawBlock{};
  CMouseProfiledata profileData;
  KeyTableImage keyTableImage;
  MouseDpiScale dpiScale;

  DuiLib::CControlUI* keySetPanel = nullptr;
  DuiLib::CControlUI* macroPanel = nullptr;
  DuiLib::CControlUI* hintControl = nullptr;
  DuiLib::CControlUI* shootPanel = nullptr;
  std::array<DuiLib::CControlUI*, kStages> stageLayouts{};
  std::array<DuiLib::COptionUI*, kStages> enableChecks{};
  std::array<DuiLib::COptionUI*, kStages> selectChecks{};
  std::array<DuiLib::CSliderUI*, kStages> dpiSliders{};
  std::array<DuiLib::CEditUI*, kStages> dpiEdits{};
  std::array<DuiLib::CControlUI*, kStages> colourButtons{};
  std::array<DuiLib::COptionUI*, kReportRates> pollingRateOptions{};
  DuiLib::CSliderUI* pointerSpeedSlider = nullptr;
  DuiLib::COptionUI* pointerPrecisionCheck = nullptr;
  DuiLib::COptionUI* scrollsPageCheck = nullptr;
  DuiLib::CSliderUI* scrollSpeedSlider = nullptr;
  DuiLib::CSliderUI* doubleClickSlider = nullptr;
  DuiLib::CControlUI* textLabel = nullptr;

  int logoLedIndex = -1;
  std::vector<DuiLib::CDeviceKeyButtonUI*> logoLedButtons;
  DuiLib::CDeviceKeyButtonUI* logoControl = nullptr;
  DuiLib::CControlUI* logoPanel = nullptr;

 private:
  bool zeroStepTraced_ = false;
};
