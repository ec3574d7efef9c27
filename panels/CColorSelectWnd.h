#pragma once

#include <cstdint>

#include "dui/window/WindowImplBase.h"
#include "messages/IColorPickerWnd.h"
#include "panels/ColorOptionFile.h"

namespace DuiLib {
class CColorPaletteUI;
class COptionUI;
}  // namespace DuiLib

// The modal colour dialog: palette, preview, red/green/blue edits, 20 preset
// colours and 20 collection slots the user fills. Presets, slots and both
// selections are kept in color_option_info.config at once, even when the
// dialog is then cancelled. Returns 1 when confirmed (GetColor is then the
// preview colour), 0 when cancelled or closed, 2 when confirmed without a
// palette. The opener owns the object.
class CColorSelectWnd : public DuiLib::WindowImplBase, public IColorPickerWnd {
 public:
  CColorSelectWnd();
  // Keeps its memory in `file` instead of the data folders.
  explicit CColorSelectWnd(ColorOptionFile file);

  LPCTSTR GetWindowClassName() const override { return "ColorSelectWnd"; }
  DuiLib::CDuiString GetSkinFile() override { return "PalletDialog.xml"; }
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnClick(DuiLib::TNotifyUI& msg) override;
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

  // IColorPickerWnd
  DuiLib::CWindowWnd& Window() override { return *this; }
  void SetDPI(int dpi) override;
  void SetColor(uint32_t argb) override;
  void Enable7Color(bool enable) override;
  uint32_t GetColor() override { return m_dwCurColor; }

  uint32_t GetPreviewColor();
  void Set7ColorSelected(bool selected);
  void ApplyColorToCollected();
  void LoadColorOptions();
  void LoadRecentColors();
  void LoadCollectedColors();
  void SaveRecentColors();
  void SaveCollectedColors();

  int GetDPI() const { return m_nDPI; }
  int GetSelectedPreset() const { return m_nSelectPreset; }
  int GetSelectedSlot() const { return m_nSelectCollect; }

 protected:
  void OnFinalMessage(HWND) override {}
  void OnSelectChanged(DuiLib::TNotifyUI& msg);
  void OnCheckClick(DuiLib::TNotifyUI& msg);
  void OnKillFocus(DuiLib::TNotifyUI& msg);

 private:
  void BindNotifications();
  DuiLib::CControlUI* Find(const char* name, bool traceMissing = true);
  DuiLib::COptionUI* PresetOption(int index);
  DuiLib::COptionUI* SlotOption(int index);
  void ShowComponents(uint32_t color);
  void SetPreviewColor(uint32_t color);

  ColorOptionFile m_file;
  DuiLib::CControlUI* m_pCloseBtn = nullptr;
  DuiLib::CControlUI* m_pMaxBtn = nullptr;
  DuiLib::CControlUI* m_pRestoreBtn = nullptr;
  DuiLib::CControlUI* m_pMinBtn = nullptr;
  DuiLib::CControlUI* m_pMenuBtn = nullptr;
  DuiLib::CControlUI* m_pLaterBtn = nullptr;
  DuiLib::CColorPaletteUI* m_pPallet = nullptr;
  int m_nDPI = 96;
  uint32_t m_dwCurColor = 0xFFFF0000;
  int m_nSelectPreset = 4;
  int m_nSelectCollect = 0;
  bool m_b7Color = false;
};

// A colour edit's text as one channel: decimal digits after an optional
// sign; empty, signed negative or no digits give 0, anything above 255 gives
// 255.
int ParseColorChannel(const DuiLib::CDuiString& text);
