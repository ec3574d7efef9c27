#pragma once

#include <set>
#include <string>

#include "device/ILightControl.h"
#include "dui/layout/CHorizontalLayoutUI.h"
#include "storage/ProfileRecords.h"

namespace lightlayout {
struct Step;
}

namespace DuiLib {
class CButtonUI;
class CColorPaletteUI;
class CComboUI;
class CEditUI;
class COptionUI;
class CSliderUI;
class CTabLayoutUI;
}  // namespace DuiLib

// The lighting panel of a device page: effect mode, brightness, speed,
// direction, colour, the keyboard's ZZCC mode and custom group, and the
// music-lighting colours. It shows what it is given and answers what the user
// set; its setters raise no notifications. Children are found by name on
// first use and looked for again while missing; an operation whose control is
// missing does nothing, and its getter answers the default.
class CLightControlUI : public DuiLib::CHorizontalLayoutUI, public ILightControl {
 public:
  CLightControlUI() = default;
  ~CLightControlUI() override;

  LPCTSTR GetClass() const override { return "LightControlUI"; }
  void* GetInterface(const DuiLib::CDuiString& name) override;

  // Set-up by the device page.
  void SetDeviceType(int type) override { m_nDeviceType = type; }
  int GetDeviceType() const { return m_nDeviceType; }
  void InitModeList(const LightModeConfig& config) override;

  // Whole records.
  void SetLightInfo(const LightInfo& info) override;
  void SetSynchroMode(int flag) override;
  int GetSynchroMode() const { return m_nSynchroMode; }
  void UpdateLayout(int deviceType, int mode);

  // Single values.
  void SelectMode(int mode) override;
  int GetMode();
  void SelectCustomMode(int group) override;
  int GetCustomMode() override;
  void SelectZZCCMode(int mode);
  int GetZZCCMode();
  void SetBrightness(int value);
  int GetBrightness();
  void SetSpeed(int value);
  int GetSpeed();
  void SetRedText(const DuiLib::CDuiString& text);
  DuiLib::CDuiString GetRedText();
  void SetGreenText(const DuiLib::CDuiString& text);
  DuiLib::CDuiString GetGreenText();
  void SetBlueText(const DuiLib::CDuiString& text);
  DuiLib::CDuiString GetBlueText();
  void SetPaletteColor(DWORD color);
  DWORD GetPaletteColor();
  void SetColorButton(DWORD color);
  DWORD GetPresetColor(int n);
  // Whether "color_option_" n exists: a missing preset has no colour to give.
  bool HasPresetColor(int n);
  void SetMultiColor(int on);
  int GetMultiColor();
  void SetDirection(int left);
  void ShowSameModeButton(int flag);

  // Music lighting. A missing control is traced and changes nothing.
  void SetAudioLightInfo(const AudioLightInfo& info) override;
  AudioLightInfo GetAudioLightInfo(int takeButtonColour) override;
  DWORD GetAudioColorOptionColor(int n);
  DWORD GetAudioPaletteColor();
  DuiLib::CDuiString GetAudioColorText(int channel);

 private:
  template <typename T>
  T* Child(T*& cache, const char* name, const char* interfaceName);
  DuiLib::CControlUI* Child(DuiLib::CControlUI*& cache, const char* name);
  DuiLib::CComboUI* ModeCombo();
  DuiLib::CEditUI* Edit(int channel);
  DuiLib::CEditUI* AudioEdit(int channel);
  // The layout rule's access: a missing control is traced once per name.
  DuiLib::CControlUI* RuleControl(DuiLib::CControlUI*& cache, const char* name);
  void ApplyLayoutStep(const lightlayout::Step& step);
  void EnableControl(DuiLib::CControlUI*& cache, const char* name, bool enabled);
  void ShowControl(DuiLib::CControlUI*& cache, const char* name, bool shown);

  int m_nDeviceType = 0;
  int m_nSynchroMode = 0;  // low byte of the last SetSynchroMode flag
  AudioLightInfo m_AudioLightInfo{};
  std::set<std::string> m_tracedMissing;

  DuiLib::CComboUI* m_pModeCombo = nullptr;
  DuiLib::CComboUI* m_pCustomCombo = nullptr;
  DuiLib::CComboUI* m_pZZCCCombo = nullptr;
  DuiLib::CComboUI* m_pAudioModeCombo = nullptr;
  DuiLib::CSliderUI* m_pLightSlider = nullptr;
  DuiLib::CSliderUI* m_pSpeedSlider = nullptr;
  DuiLib::CEditUI* m_pEdits[3] = {};
  DuiLib::CEditUI* m_pAudioEdits[3] = {};
  DuiLib::CColorPaletteUI* m_pPalette = nullptr;
  DuiLib::CColorPaletteUI* m_pAudioPalette = nullptr;
  DuiLib::CControlUI* m_pColorButton = nullptr;
  DuiLib::CControlUI* m_pAudioColorButton = nullptr;
  DuiLib::COptionUI* m_pMultiColor = nullptr;
  DuiLib::COptionUI* m_pAudioMultiColor = nullptr;
  DuiLib::COptionUI* m_pLeft = nullptr;
  DuiLib::COptionUI* m_pRight = nullptr;
  DuiLib::COptionUI* m_pAudioBk = nullptr;
  DuiLib::COptionUI* m_pAudioFg = nullptr;
  DuiLib::CControlUI* m_pSameMode = nullptr;

  // What the layout rule switches.
  DuiLib::CControlUI* m_pEffectLayout = nullptr;
  DuiLib::CControlUI* m_pColorLayout = nullptr;
  DuiLib::CControlUI* m_pPalletLayout = nullptr;
  DuiLib::CControlUI* m_pMultiColorRule = nullptr;
  DuiLib::CControlUI* m_pLightLayout = nullptr;
  DuiLib::CControlUI* m_pSpeedLayout = nullptr;
  DuiLib::CControlUI* m_pFxLayout = nullptr;
  DuiLib::CControlUI* m_pCustomLayout = nullptr;
  DuiLib::CControlUI* m_pZZCCLayout = nullptr;
  DuiLib::CControlUI* m_pColorGroupLayout = nullptr;
  DuiLib::CControlUI* m_pAudioLayout = nullptr;
  DuiLib::CControlUI* m_pColorTabsRule = nullptr;
  DuiLib::CControlUI* m_pLeftRule = nullptr;
  DuiLib::CControlUI* m_pRightRule = nullptr;
  DuiLib::CControlUI* m_pAudioColorLayout = nullptr;
  DuiLib::CControlUI* m_pAudioPalletLayout = nullptr;
};
