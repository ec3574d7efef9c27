#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Starts a program detached from this process: no shell parses anything, the
// program gets none of our file descriptors, and it is never left a zombie.
// A path without '/' is looked up in PATH. False, with a trace line, when the
// program is missing or cannot be executed.
bool LaunchProgram(const std::string& path, const std::vector<std::string>& args);

// Opens a file, folder or URL with the desktop's default application (xdg-open).
bool OpenWithDesktop(const std::string& target);

enum class SystemSettingsKind { Keyboard, Mouse };

// Opens the desktop's keyboard or mouse settings: the tools of the desktop
// named by XDG_CURRENT_DESKTOP first, then those of other desktops; the first
// found in PATH runs. False, with a trace line, when none is installed.
bool OpenSystemSettings(SystemSettingsKind kind);

// The full path of an executable file named `name` in PATH, if any.
std::optional<std::string> FindInPath(const std::string& name);

}  // namespace platform
