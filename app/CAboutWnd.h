#pragma once

#include "dui/window/DefaultKeyEvent.h"
#include "dui/window/WindowImplBase.h"

// The About window: the application's version with a caption in the current
// language. The opener owns the object and runs it modally.
class CAboutWnd : public DuiLib::WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return "AboutWnd"; }
  DuiLib::CDuiString GetSkinFile() override { return "AboutWnd.xml"; }
  void InitWindow() override;
  void OnClick(DuiLib::TNotifyUI& msg) override;
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  // Enter and Escape get the engine's default key reaction; shared with the
  // settings, music and colour windows.
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

  void SetVersion(const DuiLib::CDuiString& version);
  // The main window's DPI (48 to 192 in steps of 24; anything else is traced
  // and taken as 96), so the window grows with every other one.
  void SetDPI(int dpi);
  int GetDPI() const { return m_nDPI; }

 protected:
  void OnFinalMessage(HWND) override {}

 private:
  DuiLib::CControlUI* m_pCloseBtn = nullptr;
  DuiLib::CControlUI* m_pMaxBtn = nullptr;
  DuiLib::CControlUI* m_pRestoreBtn = nullptr;
  DuiLib::CControlUI* m_pMinBtn = nullptr;
  DuiLib::CControlUI* m_pMenuBtn = nullptr;
  int m_nDPI = 96;
};
