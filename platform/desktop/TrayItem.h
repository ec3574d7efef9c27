#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/message/WinTypes.h"

namespace platform {

// The tray's watcher on the session bus: a desktop shows tray items while
// this name has an owner.
inline constexpr char kTrayWatcherName[] = "org.kde.StatusNotifierWatcher";

// One size of a tray icon: width x height pixels, each 0xAARRGGBB.
struct TrayIconImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

struct TrayItemOptions {
  HWND owner = nullptr;
  UINT id = 0;            // wParam of the click messages
  UINT clickMessage = 0;  // lParam WM_LBUTTONUP (activate) or WM_RBUTTONUP (context menu)
  UINT hostMessage = 0;   // wParam 1 when a tray appears, 0 when it goes; 0: not posted
  std::string title;
  std::string tooltip;
  std::vector<TrayIconImage> icon;  // none: an empty item that still answers clicks
  // The item's menu, shown by trays that draw menus themselves: its entries'
  // texts in order; a chosen entry calls onMenuEntry with its index (UI thread).
  std::vector<std::string> menu;
  std::function<void(size_t)> onMenuEntry;
  // How long a tray may take to list the item before it counts as none.
  int shownBoundMs = 4000;
};

// The program's item in the desktop's tray: a status notifier item with its
// menu on the session bus, registered with the tray's watcher whenever one
// runs, so a tray that starts after the program (or restarts) shows it too.
// A tray counts as present only once it shows the item: a watcher without a
// host, or one that never lists the item within a few seconds, is no tray,
// and the item leaves the bus until a host appears, so a tray that keeps
// asking costs nothing. Clicks and the tray coming and going reach the owner
// as posted messages. UI thread.
class TrayItem {
 public:
  explicit TrayItem(TrayItemOptions options);
  ~TrayItem();
  TrayItem(const TrayItem&) = delete;
  TrayItem& operator=(const TrayItem&) = delete;

  // Whether a tray shows the item now (as of the last message taken).
  bool HasHost() const;
  // New menu texts (the language changed); trays showing the menu reread it.
  void SetMenu(std::vector<std::string> entries);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
