#pragma once

#include <string>

namespace platform {

// Where downloaded updates are kept: ${XDG_CACHE_HOME:-~/.cache}/TQ580/UpdateData/,
// created 0700 when missing (a relative XDG_CACHE_HOME is ignored). Ends in
// one '/'. Empty, with a trace line, when it cannot be made or is no private
// folder (see IsPrivateFolder): nothing may then be downloaded or run from it.
std::string GetDownloadFolder();

// True when the path is a real folder (no symbolic link), owned by this user
// and writable by nobody else. False, with a trace line saying why, otherwise.
bool IsPrivateFolder(const std::string& path);

}  // namespace platform
