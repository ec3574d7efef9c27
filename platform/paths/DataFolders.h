#pragma once

#include <string>
#include <string_view>

namespace platform {

// The user's data folder, ${XDG_DATA_HOME:-~/.local/share}/TQ580/, created
// with its parents when missing (a relative XDG_DATA_HOME is ignored, as the
// base directory rules say). Ends in one '/'. When it cannot be created the
// path is returned all the same, after a trace line; file operations in it
// then fail on their own.
std::string GetUserDataFolder();

// A device kind's folder inside the user's data folder ("keyboard/",
// "mouse/", "MousePad/", "HD/"), created when missing. Ends in one '/'.
std::string GetDeviceDataFolder(std::string_view kindName);

// The shipped defaults beside the executable: <executable folder>DefaultData/.
// Not checked for existence.
std::string GetDefaultDataFolder();

}  // namespace platform
