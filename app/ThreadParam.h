#pragma once

namespace platform {
class Event;
}
class CMainWnd;

// What a worker thread of the main window is given: its owner and its stop event.
struct ThreadParam {
  CMainWnd* owner = nullptr;
  platform::Event* stopEvent = nullptr;
};
