#pragma once

#include <string>
#include <string_view>

namespace platform {

// The user's home folder: $HOME when absolute, else the password database.
// No trailing '/'. Empty when neither knows.
std::string HomeFolder();

// The user's data folder, ${XDG_DATA_HOME:-~/.local/share}/TQ580/, created
// with its parents when missing (a relative XDG_DATA_HOME is ignored, as the
// base directory rules say; without HOME the password database names the
// home). Ends in one '/'. When it cannot be created the path is returned all
// the same, after one trace line; file operations in it then fail on their
// own. Empty when no home folder can be found, so callers write nothing.
std::string GetUserDataFolder();

// A device kind's folder inside the user's data folder ("keyboard/",
// "mouse/", "MousePad/", "HD/"), created when missing. Ends in one '/';
// empty when the user's data folder is.
std::string GetDeviceDataFolder(std::string_view kindName);

// The shipped defaults: DefaultData/ in the program's data folder (beside the
// executable, or ../share/tq580/ when installed). Not checked for existence.
std::string GetDefaultDataFolder();

}  // namespace platform
