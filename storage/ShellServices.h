#pragma once

#include <functional>
#include <string>

#include "dui/CDuiString.h"
#include "platform/message/WinTypes.h"

namespace platform {
class SettingsStore;
}

// What storage asks of the application shell above it. The shell installs
// these at start-up; until then storage gets neutral answers. UI thread.

// The interface language index (position in Language.config's "Language").
int CurrentLanguageIndex();
void SetCurrentLanguageIndex(int index);

// The shell's modal message box: owner or null, title or null, text or a
// language text id, 96 or 144 dpi, whether the text is an id, buttons (0
// confirm only, 1 confirm and cancel) -> 1 when confirmed.
using MessageBoxHook = std::function<UINT(HWND owner, const DuiLib::CDuiString* title,
                                          const DuiLib::CDuiString& text, int dpi,
                                          bool isLanguageId, int buttons)>;
// An empty hook removes it.
void SetMessageBoxHook(MessageBoxHook hook);
// Through the installed hook; 0 and a trace line without one.
UINT ShowShellMessageBox(HWND owner, const DuiLib::CDuiString* title,
                         const DuiLib::CDuiString& text, int dpi, bool isLanguageId, int buttons);

// A save the user did not wait for failed (path: the file). The shell tells
// the user once per start, and not when the file's folder was already told
// unusable. Without a hook: the message box kSaveFailedTextId. Any thread
// the hook's owner accepts; storage calls it on the UI thread.
inline constexpr const char* kSaveFailedTextId = "message_text_40";
using SaveFailedHook = std::function<void(const std::string& path)>;
void SetSaveFailedHook(SaveFailedHook hook);  // an empty hook removes it
void NoticeSaveFailed(const std::string& path);

// The store that stands in for the registry; null when none is installed.
void SetShellSettingsStore(platform::SettingsStore* store);
platform::SettingsStore* ShellSettingsStore();
