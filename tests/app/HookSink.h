#pragma once

// A window that takes the input hook's messages where a capture test wants to
// see what the desktop's input capture delivers: each message with a copy of
// its record (which lives only for the send).
#include <functional>
#include <vector>

#include "messages/AppMessages.h"
#include "platform/input/HookRecords.h"
#include "platform/message/Window.h"

namespace apptest {

struct HookMessage {
  UINT message = 0;  // the hook message
  WPARAM input = 0;  // WM_KEYDOWN, WM_XBUTTONUP, ...
  KBDLLHOOKSTRUCT key{};
  MOUSEHOOKSTRUCTEX mouse{};
};

inline bool IsMouseHookMessage(UINT message) {
  return message == WM_HOOK_KEY_MSMACRO_MSG || message == WM_HOOK_KEY_MSMACROPREVIOUS_MSG ||
         message == WM_HOOK_KEY_MSMACROLATER_MSG || message == WM_HOOK_KEY_MSMACROSINGLE_MSG;
}

inline bool IsKeyHookMessage(UINT message) {
  return message == WM_HOOK_KEY_SINGLEKEY_MSG || message == WM_HOOK_KEY_KBMACRO_MSG ||
         message == WM_HOOK_KEY_KBMACROPREVIOUS_MSG || message == WM_HOOK_KEY_KBMACROLATER_MSG ||
         message == WM_HOOK_KEY_KBMACROSINGLE_MSG;
}

class HookSink {
 public:
  HookSink() {
    platform::WindowDescription description;
    description.className = "HookSink";
    description.messageOnly = true;
    hwnd_ = platform::CreateWindowHandle(description, [this](HWND, UINT msg, WPARAM w, LPARAM l) {
      const bool mouse = IsMouseHookMessage(msg);
      if ((!mouse && !IsKeyHookMessage(msg)) || l == 0) return LRESULT{0};
      HookMessage one;
      one.message = msg;
      one.input = w;
      if (mouse)
        one.mouse = *reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(l);
      else
        one.key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(l);
      seen.push_back(one);
      if (during) {
        const auto call = during;  // it may replace itself
        call(one);
      }
      return LRESULT{0};
    });
  }
  ~HookSink() { ::DestroyWindow(hwnd_); }
  HookSink(const HookSink&) = delete;
  HookSink& operator=(const HookSink&) = delete;

  HWND hwnd() const { return hwnd_; }

  std::vector<HookMessage> seen;
  // Runs inside the handling of each message, after it was recorded.
  std::function<void(const HookMessage&)> during;

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace apptest
