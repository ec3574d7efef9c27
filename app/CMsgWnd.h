#pragma once

#include "dui/window/WindowImplBase.h"

// The one skinned prompt: title, text and one or two buttons, modal. It frees
// itself when its window is gone.
class CMsgWnd : public DuiLib::WindowImplBase {
 public:
  CMsgWnd();

  LPCTSTR GetWindowClassName() const override { return "MsgWnd"; }
  DuiLib::CDuiString GetSkinFile() override { return "XML_MSG"; }
  void InitWindow() override;
  void OnClick(DuiLib::TNotifyUI& msg) override;
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

  void SetTitle(const DuiLib::CDuiString* title);
  void SetText(const DuiLib::CDuiString* text, bool isLanguageId);
  void SetDPI(int dpi);
  void SetButtons(int mode);
  int GetDPI() const { return m_nDPI; }
  // Set to true when the object deletes itself.
  void WatchDeletion(bool* deleted) { m_pDeleted = deleted; }

 protected:
  void OnFinalMessage(HWND hWnd) override;

 private:
  DuiLib::CControlUI* m_pCloseBtn = nullptr;
  int m_nDPI = 96;
  bool* m_pDeleted = nullptr;
};

// Shows a box and returns 1 for "confirm_btn", 0 for "cancel_btn", the close
// button or a close by the window manager. Without a parent the box belongs to
// the main window, so it is modal for the whole program. Mode 0: confirm only;
// 1: confirm and cancel; other values leave the skin's buttons.
UINT ShowMessageBox(HWND parent, const DuiLib::CDuiString* title, const DuiLib::CDuiString& text,
                    int dpi, bool isLanguageId, int mode);

// The box of ShowMessageBox, created, filled and centred but not yet shown;
// null when its layout cannot be built.
CMsgWnd* CreateMessageBox(HWND parent, const DuiLib::CDuiString* title,
                          const DuiLib::CDuiString& text, int dpi, bool isLanguageId, int mode);
