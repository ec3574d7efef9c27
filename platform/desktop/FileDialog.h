#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message/WinTypes.h"

namespace platform {

// One entry of a file-type list: what the user reads and the name patterns.
struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;
  bool operator==(const FileFilter&) const = default;
};

// The skin's window host tags each toolkit window it draws with its handle
// (as an integer) under this property, so a dialog can stay above its owner.
inline constexpr char kWindowHandleProperty[] = "tq580_hwnd";

// Reads a class-library filter text, "description|patterns|...||" (patterns
// separated by ';'), with blanks around each part dropped. "*.*" means every
// file.
std::vector<FileFilter> ParseFileFilter(std::string_view text);

// The entry the desktop's dialog shows for a filter: its description, followed
// by its patterns in brackets unless the description already names them.
std::string DialogNameFilter(const FileFilter& filter);

// The user's pictures folder (XDG user folders) where it exists, else the
// home folder; empty without either.
std::string UserPicturesFolder();
// The same for the user's documents folder.
std::string UserDocumentsFolder();

struct OpenFileRequest {
  std::vector<FileFilter> filters;
  std::string defaultExtension;  // without the dot; added to a name typed without one
  std::string title;
  HWND owner = nullptr;  // the dialog stays above this window
  std::string folder;  // where the dialog opens; empty: the working folder
};

// Patterns match names in any case ("*.json" shows "a.JSON" too).
// The desktop's open-file dialog, modal; the chosen existing file, or nothing
// when the user cancels. Messages keep flowing while it is open. UI thread.
std::optional<std::string> ShowOpenFileDialog(const OpenFileRequest& request);

// Replaces the dialog (tests answer for the user); returns the previous one.
// An empty function restores the desktop's dialog.
using OpenFileDialogFunction = std::function<std::optional<std::string>(const OpenFileRequest&)>;
OpenFileDialogFunction SetOpenFileDialog(OpenFileDialogFunction dialog);

struct SaveFileRequest {
  std::vector<FileFilter> filters;
  std::string defaultExtension;  // without the dot; added to a name typed without one
  std::string title;
  std::string fileName;  // suggested name (or path) shown when the dialog opens
  HWND owner = nullptr;  // the dialog stays above this window
  std::string folder;  // where the dialog opens; empty: the working folder
};

// The desktop's save-file dialog, modal; the chosen path (an existing file
// only after the user confirmed replacing it), or nothing when the user
// cancels. UI thread.
std::optional<std::string> ShowSaveFileDialog(const SaveFileRequest& request);

using SaveFileDialogFunction = std::function<std::optional<std::string>(const SaveFileRequest&)>;
SaveFileDialogFunction SetSaveFileDialog(SaveFileDialogFunction dialog);

}  // namespace platform
