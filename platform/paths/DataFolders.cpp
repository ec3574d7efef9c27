#include "platform/paths/DataFolders.h"

#include <errno.h>
#include <pwd.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

#include "platform/process/ProgramDataFolder.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

constexpr std::string_view kProgramFolder = "TQ580";

// Each problem is traced once per process: the folders are asked for often.
void TraceOnce(const std::string& text) {
  static std::mutex lock;
  static std::set<std::string> reported;
  std::lock_guard guard(lock);
  if (reported.insert(text).second) DebugOutput(std::string_view(text));
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

// Empty when no home folder can be found.
std::string DataHome() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') {
    return WithoutTrailingSlashes(dataHome);
  }
  const std::string home = HomeFolder();
  if (home.empty()) {
    TraceOnce("no home folder: user data cannot be kept\n");
    return {};
  }
  return home + "/.local/share";
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates each missing level of an absolute path (mode 0700, as new data
// folders get); an existing folder is only tested. Traces the first level
// that cannot be made.
void MakeFolders(const std::string& path) {
  if (IsFolder(path)) return;
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string level = path.substr(0, slash);
    if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
      TraceOnce("cannot create folder " + level + ": " + strerror(errno) + "\n");
      return;
    }
    if (slash == std::string::npos) {
      return;
    }
  }
}

}  // namespace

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
  return {};
}

std::string GetUserDataFolder() {
  const std::string dataHome = DataHome();
  if (dataHome.empty()) return {};
  std::string folder = dataHome + "/" + std::string(kProgramFolder);
  MakeFolders(folder);
  return folder + "/";
}

std::string GetDeviceDataFolder(std::string_view kindName) {
  const std::string user = GetUserDataFolder();
  if (user.empty()) return {};
  std::string folder = user + std::string(kindName);
  MakeFolders(folder);
  return folder + "/";
}

std::string GetDefaultDataFolder() { return ProgramDataFolder() + "DefaultData/"; }

}  // namespace platform
