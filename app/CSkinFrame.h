#pragma once

#include <string>

#include "dui/core/CPaintManagerUI.h"
#include "dui/window/CWindowWnd.h"

// The skin picker: a popup right under the title bar's "skinbtn" that offers
// background images and colours for the main window and publishes the choice
// through the skin-change subject. It closes when it loses the focus, on
// Escape or an outside click, and frees itself then; while open it has the
// keyboard, so no key reaches the main window.
class CSkinFrame : public DuiLib::CWindowWnd, public DuiLib::INotifyUI {
 public:
  // Creates and shows the popup at once.
  CSkinFrame(HWND parent, DuiLib::CControlUI* anchor);
  // A new picker that frees itself when it closes; null (and nothing left
  // behind) when its window cannot be made.
  static CSkinFrame* Open(HWND parent, DuiLib::CControlUI* anchor);

  LPCTSTR GetWindowClassName() const override { return "UISkinFrame"; }
  UINT GetClassStyle() const override { return DuiLib::CS_DBLCLKS; }
  DuiLib::CPaintManagerUI* GetPaintManagerUI() override { return &m_pm; }
  void Notify(DuiLib::TNotifyUI& msg) override;

  void OnClick(DuiLib::CControlUI* sender);
  // Right edge on the anchor's right edge, top on its bottom, on the screen.
  void AdjustPosition();

  static std::string GetUserDataFolder();

 protected:
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  ~CSkinFrame() override;
  void OnCreate();
  void WriteSkinImage(int flags, const DuiLib::CDuiString& image);

  DuiLib::CPaintManagerUI m_pm;
  HWND m_hParent;
  DuiLib::CControlUI* m_pAnchor;
};
