#pragma once

#include "platform/desktop/FileDialog.h"

// The main window's import and export dialogs: what each shows and keeps.
struct FileDialogKind {
  const char* filter;     // class-library filter text
  const char* extension;  // default extension, without the dot
  const char* titleId;    // language text id of the dialog's title
};

inline constexpr FileDialogKind kProfileImportDialog{"Profile Files(*.json)|*.json;||", "json",
                                                     "profile_import_title"};
inline constexpr FileDialogKind kProfileExportDialog{"Profile Files(*.json)|*.json;||", "json",
                                                     "profile_export_title"};
inline constexpr FileDialogKind kMacroImportDialog{"Macro Files(*.mac)|*.mac;||", "",
                                                   "macro_import_title"};
inline constexpr FileDialogKind kMacroExportDialog{"Macro Files(*.mac)|*.mac;||", "mac",
                                                   "macro_export_title"};
inline constexpr FileDialogKind kShootImportDialog{"Shoot Files(*.shoot)|*.shoot;||", "Shoot",
                                                   "shoot_import_title"};
inline constexpr FileDialogKind kShootExportDialog{"Shoot Files(*.shoot)|*.shoot;||", "Shoot",
                                                   "shoot_export_title"};

// A dialog of that kind titled in the current language, owned by (centred over
// and modal to) owner, opening in the user's documents folder.
platform::OpenFileRequest OpenFileRequestOf(const FileDialogKind& kind, HWND owner);
platform::SaveFileRequest SaveFileRequestOf(const FileDialogKind& kind, HWND owner);
