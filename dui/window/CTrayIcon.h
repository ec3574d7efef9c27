#pragma once

#include <memory>
#include <vector>

#include "dui/CDuiString.h"
#include "dui/core/UIDefs.h"
#include "dui/window/MenuLayoutEntries.h"
#include "platform/message/WindowMessages.h"

namespace platform {
class TrayItem;
}

namespace DuiLib {

// The message the tray icon posts by default: wParam the icon id, lParam
// WM_LBUTTONUP or WM_RBUTTONUP.
inline constexpr UINT UWM_TRAY_NOTIFY_MSG = WM_USER + 1;

// The program's icon in the desktop's tray, with the skin's application icon
// and the skin's tray menu (menu.xml) for trays that draw menus themselves:
// an entry chosen there reaches the window as the skin menu's WM_MENUCLICK.
// The tray may start after the icon is created and may go away: with a host
// message, each change reaches the window as (uHostMessage, 1 or 0, 0).
class CTrayIcon {
 public:
  CTrayIcon();
  ~CTrayIcon();
  CTrayIcon(const CTrayIcon&) = delete;
  CTrayIcon& operator=(const CTrayIcon&) = delete;

  void CreateTrayIcon(HWND hWnd, UINT uIconIDResource, LPCTSTR pstrToolTip = nullptr,
                      UINT uCallbackMessage = UWM_TRAY_NOTIFY_MSG, UINT uHostMessage = 0);
  void DeleteTrayIcon();
  // Whether the desktop has a tray that shows the icon now.
  bool HasHost() const;
  // The menu's texts again, in the current language.
  void UpdateMenuTexts();

 private:
  std::unique_ptr<platform::TrayItem> m_item;
  std::vector<MenuLayoutEntry> m_menu;
};

}  // namespace DuiLib
