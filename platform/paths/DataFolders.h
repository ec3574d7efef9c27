#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The user's home folder: $HOME when absolute, else the password database.
// No trailing '/'. Empty when neither knows.
std::string HomeFolder();

// The user's data folder, ${XDG_DATA_HOME:-~/.local/share}/TQ580/, created
// with its parents when missing (a relative XDG_DATA_HOME is ignored, as the
// base directory rules say; without HOME the password database names the
// home). Ends in one '/'. When it cannot be created or used the path is
// returned all the same and the problem hook below hears of it once; file
// operations in it then fail on their own. Empty when no home folder can be
// found, so callers write nothing.
std::string GetUserDataFolder();

// The user's state folder, ${XDG_STATE_HOME:-~/.local/state}/TQ580/ (a
// relative XDG_STATE_HOME is ignored), not created here. Ends in one '/';
// empty when no home folder can be found.
std::string GetUserStateFolder();

// A device kind's folder inside the user's data folder ("keyboard/",
// "mouse/", "MousePad/", "HD/"), created when missing. Ends in one '/';
// empty when the user's data folder is.
std::string GetDeviceDataFolder(std::string_view kindName);

// Creates a folder of the user's data or settings with each missing level
// (mode 0700); an existing folder is only tested. A folder that cannot be made,
// or that this user cannot write in, reaches the problem hook below once.
// Whether it can be used.
bool MakeUserFolder(const std::string& folder);

// Why a data folder cannot be used: one of these, in English for the trace
// (the program shows each in the user's language), or the system's words
// for a rarer error.
inline constexpr std::string_view kFolderIsAFile = "a file stands in its place";
inline constexpr std::string_view kFolderAboveIsAFile =
    "a file stands in the place of a folder above it";
inline constexpr std::string_view kFolderReadOnly = "it is read-only";
inline constexpr std::string_view kFolderNoPermission = "Permission denied";

// Whether path lies inside folder (not merely starts with its name); the
// folder without a trailing '/'.
bool IsInsideFolder(const std::string& folder, const std::string& path);

// Why a data folder cannot be used, or none when it can.
std::optional<std::string> DataFolderProblem(const std::string& folder);

// Told once per folder (no trailing '/') when the user's data folder or a
// device kind's folder cannot be used; problems found before a hook is set
// reach it when it is set. A missing folder inside one already told is not
// told again (its problem is that folder's). Called on the thread that asked
// for the folder.
using FolderProblemHook = std::function<void(const std::string& folder, const std::string& reason)>;
void SetFolderProblemHook(FolderProblemHook hook);
// Lets tests see a folder's problem again.
void ForgetFolderProblemsForTesting();

// The shipped defaults: DefaultData/ in the program's data folder (beside the
// executable, or ../share/tq580/ when installed). Not checked for existence.
std::string GetDefaultDataFolder();

}  // namespace platform
