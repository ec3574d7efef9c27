#pragma once

#include <functional>
#include <memory>

#include "dui/CDuiString.h"
#include "platform/message/WinTypes.h"

// The main window's notification-area icon. A click on it reaches the owner as
// `message` with lParam WM_LBUTTONUP, a context request with WM_RBUTTONUP.
// By default the skin engine's tray icon; tests install a fake. Where the
// desktop has no tray, CreateTrayIcon fails and the window stays reachable
// another way. A tray that appears or goes later reaches the owner as
// `hostMessage` with wParam 1 or 0.
class ITrayIcon {
 public:
  virtual ~ITrayIcon() = default;
  // False when there is no tray host now.
  virtual bool CreateTrayIcon(HWND owner, UINT iconResource, const DuiLib::CDuiString& tooltip,
                              UINT message, UINT hostMessage) = 0;
  virtual void DeleteTrayIcon() = 0;
  // The tray's menu follows the current language.
  virtual void UpdateMenuTexts() {}
};

using TrayIconFactory = std::function<std::unique_ptr<ITrayIcon>()>;
// Returns the previous factory; an empty factory restores the default.
TrayIconFactory SetTrayIconFactory(TrayIconFactory factory);
std::unique_ptr<ITrayIcon> MakeTrayIcon();
