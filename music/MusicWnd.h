#pragma once

#include <array>

#include "dui/window/WindowImplBase.h"
#include "music/AudioStyleInfo.h"

namespace DuiLib {
class COptionUI;
class CSliderUI;
}  // namespace DuiLib

// The music window: the four music-light style groups with their names and
// red, green and blue levels. The opener owns the object, runs it modally
// and reads the edited record when it was confirmed (result 1).
class MusicWnd : public DuiLib::WindowImplBase {
 public:
  MusicWnd();
  ~MusicWnd() override;

  LPCTSTR GetWindowClassName() const override { return "MusicWnd"; }
  void InitWindow() override;
  void OnClick(DuiLib::TNotifyUI& msg) override;
  DuiLib::CDuiString GetSkinFile() override { return "music.xml"; }
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnSelectChanged(DuiLib::TNotifyUI& msg);
  void OnItemSelect(DuiLib::TNotifyUI&) {}
  void OnValueChanged(DuiLib::TNotifyUI& msg);

  void Notify(DuiLib::TNotifyUI& msg) override;
  // Enter and Escape get the engine's default key reaction.
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

  void SetAudioLightInfo(const AudioStyleInfo& info) { m_AudioStyleInfo = info; }
  AudioStyleInfo GetAudioLightInfo() const { return m_AudioStyleInfo; }
  void SetDPI(int dpi);
  int GetDPI() const { return m_nDPI; }
  // The first selected group option (0 to 3); 0 when none is.
  int GetSelectedStyle();
  void ShowStyleColour(int red, int green, int blue);

 protected:
  void OnFinalMessage(HWND) override {}

 private:
  void OnWindowInit(DuiLib::TNotifyUI& msg);
  void OnNameEditKillFocus(DuiLib::TNotifyUI& msg);
  void OnSliderMoved(DuiLib::TNotifyUI& msg);
  // The four group options and the three sliders, found on first use; false
  // (after the trace) when one is missing, and the operation stops.
  bool FindGroupOptions();
  bool FindSliders();
  // The numbers beside the sliders follow their values.
  void ShowSliderValues();
  // Name edits that show a default name show it in the new language.
  void ShowDefaultNamesInLanguage();

  DuiLib::CControlUI* m_pCloseBtn = nullptr;
  DuiLib::CControlUI* m_pMaxBtn = nullptr;
  DuiLib::CControlUI* m_pRestoreBtn = nullptr;
  int m_nDPI = 96;
  AudioStyleInfo m_AudioStyleInfo;
  // Each group's default name as the edits show it (the current language).
  std::array<DuiLib::CDuiString, kAudioStyleCount> m_shownDefaults;
  std::array<DuiLib::COptionUI*, kAudioStyleCount> m_pStyleOptions{};
  DuiLib::CSliderUI* m_pRedSlider = nullptr;
  DuiLib::CSliderUI* m_pGreenSlider = nullptr;
  DuiLib::CSliderUI* m_pBlueSlider = nullptr;
};
