#include "platform/paths/DataFolders.h"

#include <errno.h>
#include <pwd.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/process/ExecutableFolder.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

constexpr std::string_view kProgramFolder = "TQ580";

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return WithoutTrailingSlashes(home);
  }
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return WithoutTrailingSlashes(found->pw_dir);
  }
  DebugOutput(std::string_view("no home folder; user data goes to /tmp\n"));
  return "/tmp";
}

std::string DataHome() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') {
    return WithoutTrailingSlashes(dataHome);
  }
  return HomeFolder() + "/.local/share";
}

// Creates each missing level of an absolute path (mode 0700, as new data
// folders get); traces the first level that cannot be made.
void MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string level = path.substr(0, slash);
    if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
      DebugOutput(
          std::string_view("cannot create folder " + level + ": " + strerror(errno) + "\n"));
      return;
    }
    if (slash == std::string::npos) {
      return;
    }
  }
}

}  // namespace

std::string GetUserDataFolder() {
  std::string folder = DataHome() + "/" + std::string(kProgramFolder);
  MakeFolders(folder);
  return folder + "/";
}

std::string GetDeviceDataFolder(std::string_view kindName) {
  std::string folder = GetUserDataFolder() + std::string(kindName);
  MakeFolders(folder);
  return folder + "/";
}

std::string GetDefaultDataFolder() { return ExecutableFolder() + "DefaultData/"; }

}  // namespace platform
