#pragma once

#include <map>

#include "dui/control/CListUI.h"
#include "dui/window/WindowImplBase.h"

namespace DuiLib {

// The message a menu posts to its owner window for a chosen item; wParam is a
// MenuCmd the receiver frees with CPaintManagerUI::DeletePtr.
inline constexpr UINT WM_MENUCLICK = WM_USER + 121;

// What a chosen menu item reports. Strings of any length.
struct MenuCmd {
  CDuiString szName;
  CDuiString szUserData;
  CDuiString szText;
  BOOL bChecked = 0;
};

enum MenuAlignment : DWORD {
  eMenuAlignment_Left = 1 << 1,
  eMenuAlignment_Top = 1 << 2,
  eMenuAlignment_Right = 1 << 3,
  eMenuAlignment_Bottom = 1 << 4,
};

// One item: a name, a text, user data and, when checkable, a check mark.
class CMenuElementUI : public CListContainerElementUI {
 public:
  LPCTSTR GetClass() const override { return "MenuElementUI"; }
  void* GetInterface(const CDuiString& name) override;
  bool GetCheckItem() const { return m_bCheckItem; }
  void SetCheckItem(bool checkable) { m_bCheckItem = checkable; }
  bool GetChecked() const { return m_bChecked; }
  void SetChecked(bool checked) {
    m_bChecked = checked;
    Invalidate();
  }
  void DoEvent(TEventUI& event) override;
  void SetAttribute(LPCTSTR name, LPCTSTR value) override;
  // Items nested in an item form its submenu: neither drawn nor hit here.
  bool HasSubMenu() const;
  bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;
  void PaintText(HDC hDC) override;
  CControlUI* FindControl(FINDCONTROLPROC proc, void* data, UINT flags) override;

 private:
  CDuiString m_sIcon;
  bool m_bCheckItem = false;
  bool m_bChecked = false;
};

class CMenuUI : public CListUI {
 public:
  LPCTSTR GetClass() const override { return "MenuUI"; }
  void* GetInterface(const CDuiString& name) override;
};

// A popup menu from a layout ("Menu" with "MenuElement" items). A chosen item
// is posted to the owner window as WM_MENUCLICK and closes every open menu.
// Menus delete themselves when closed.
class CMenuWnd : public WindowImplBase {
 public:
  static CMenuWnd* CreateMenu(CMenuElementUI* pOwner, const CDuiString& xml, POINT point,
                              CPaintManagerUI* pMainPaintManager,
                              std::map<CDuiString, bool>* pMenuCheckInfo = nullptr,
                              DWORD dwAlignment = eMenuAlignment_Left | eMenuAlignment_Top);
  // Closes every open menu.
  static void DestroyMenu();
  static bool IsMenuOpen(const CMenuWnd* menu);
  // Where a menu of this size goes: the alignment names the menu edges that
  // sit at the point (left 2, top 4, right 8, bottom 16); a menu that would
  // leave the work area flips to the point's other side, then is pushed in.
  static RECT CalcMenuRect(POINT point, SIZE size, DWORD alignment, RECT workArea);
  // Posts a chosen item's record to its window as WM_MENUCLICK, as a click in
  // the menu does (the tray's own menu chooses this way too).
  static void PostCommand(HWND owner, MenuCmd command);
  // Frees a posted record once; false for one that is not outstanding.
  static bool FreeCommand(MenuCmd* record);
  // Frees records posted to a window that is gone (the window layer calls it).
  static void ReleaseCommandsFor(HWND owner);

  ~CMenuWnd() override;
  LPCTSTR GetWindowClassName() const override { return "DuiMenuWnd"; }
  CDuiString GetSkinFile() override { return m_sXml; }
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  void OnFinalMessage(HWND hWnd) override;

  CMenuUI* GetMenuUI() const { return m_pLayout; }
  POINT GetBasedPoint() const { return m_ptBase; }
  DWORD GetAlignment() const { return m_dwAlignment; }

 private:
  CMenuWnd() = default;
  void Choose(CMenuElementUI* item);
  void OpenSubMenu(CMenuElementUI* item);
  CMenuWnd* m_pSubMenu = nullptr;

  CDuiString m_sXml;
  CDuiString m_sOwnerItem;  // a submenu shows that item's nested items
  int m_nDpi = 96;
  POINT m_ptBase;
  DWORD m_dwAlignment = 0;
  HWND m_hOwner = nullptr;
  std::map<CDuiString, bool>* m_pCheckInfo = nullptr;
  CMenuUI* m_pLayout = nullptr;
};

}  // namespace DuiLib
