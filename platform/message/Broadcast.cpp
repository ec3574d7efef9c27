#include "platform/message/Broadcast.h"

#include <atomic>

#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"
#include "platform/message/WindowMessages.h"

namespace {

std::atomic<platform::BroadcastHook*> g_hook{nullptr};

}  // namespace

long BroadcastSystemMessageW(DWORD flags, DWORD recipients, UINT msg, WPARAM wParam,
                             LPARAM lParam) {
  if (flags != BSF_POSTMESSAGE || recipients != BSM_APPLICATIONS) return -1;
  for (HWND hwnd : platform::TopLevelWindows()) PostMessage(hwnd, msg, wParam, lParam);
  if (msg >= kFirstRegisteredMessage) {
    if (platform::BroadcastHook* hook = g_hook.load(std::memory_order_acquire)) {
      hook->OnBroadcast(msg, wParam, lParam);
    }
  }
  return 1;
}

long BroadcastSystemMessageW(DWORD flags, DWORD* recipients, UINT msg, WPARAM wParam,
                             LPARAM lParam) {
  if (recipients == nullptr) return -1;
  return BroadcastSystemMessageW(flags, *recipients, msg, wParam, lParam);
}

namespace platform {

BroadcastHook* SetBroadcastHook(BroadcastHook* hook) {
  return g_hook.exchange(hook, std::memory_order_acq_rel);
}

}  // namespace platform
