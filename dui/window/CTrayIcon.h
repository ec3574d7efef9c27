#pragma once

#include <memory>

#include "dui/CDuiString.h"
#include "dui/core/UIDefs.h"
#include "platform/message/WindowMessages.h"

class QSystemTrayIcon;

namespace DuiLib {

// The message the tray icon posts by default: wParam the icon id, lParam
// WM_LBUTTONUP or WM_RBUTTONUP.
inline constexpr UINT UWM_TRAY_NOTIFY_MSG = WM_USER + 1;

// The program's icon in the desktop's tray. Needs a QApplication; without a
// tray on the desktop nothing is shown (traced).
class CTrayIcon {
 public:
  CTrayIcon();
  ~CTrayIcon();
  CTrayIcon(const CTrayIcon&) = delete;
  CTrayIcon& operator=(const CTrayIcon&) = delete;

  void CreateTrayIcon(HWND hWnd, UINT uIconIDResource, LPCTSTR pstrToolTip = nullptr,
                      UINT uCallbackMessage = UWM_TRAY_NOTIFY_MSG);
  void DeleteTrayIcon();
  bool IsVisible() const;
  // Whether the desktop has a tray that shows the icon.
  bool HasHost() const;
  // Where the icon is on the screen (logical pixels); empty when unknown.
  RECT GetIconRect() const;

 private:
  std::unique_ptr<QSystemTrayIcon> m_icon;
};

}  // namespace DuiLib
