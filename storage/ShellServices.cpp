#include "storage/ShellServices.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<int> g_languageIndex{0};
std::atomic<platform::SettingsStore*> g_settingsStore{nullptr};

std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}
SaveFailedHook& SaveHook() {
  static SaveFailedHook hook;
  return hook;
}

}  // namespace

int CurrentLanguageIndex() { return g_languageIndex.load(); }
void SetCurrentLanguageIndex(int index) { g_languageIndex.store(index); }

void SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard lock(HookMutex());
  Hook() = std::move(hook);
}

UINT ShowShellMessageBox(HWND owner, const DuiLib::CDuiString* title,
                         const DuiLib::CDuiString& text, int dpi, bool isLanguageId,
                         int buttons) {
  MessageBoxHook hook;
  {
    std::lock_guard lock(HookMutex());
    hook = Hook();
  }
  if (!hook) {
    DebugOutput("message box without a shell: " + text.str() + "\n");
    return 0;
  }
  return hook(owner, title, text, dpi, isLanguageId, buttons);
}

void SetSaveFailedHook(SaveFailedHook hook) {
  std::lock_guard lock(HookMutex());
  SaveHook() = std::move(hook);
}

void NoticeSaveFailed(const std::string& path) {
  SaveFailedHook hook;
  {
    std::lock_guard lock(HookMutex());
    hook = SaveHook();
  }
  if (hook) {
    hook(path);
  } else {
    ShowShellMessageBox(nullptr, nullptr, kSaveFailedTextId, 96, true, 0);
  }
}

void SetShellSettingsStore(platform::SettingsStore* store) { g_settingsStore.store(store); }
platform::SettingsStore* ShellSettingsStore() { return g_settingsStore.load(); }
