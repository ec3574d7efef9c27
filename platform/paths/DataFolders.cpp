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

// The base folder an XDG variable names when absolute, else `fallback` in
// the home folder; empty when no home folder can be found.
std::string XdgHome(const char* variable, std::string_view fallback) {
  const char* named = std::getenv(variable);
  if (named != nullptr && named[0] == '/') {
    return WithoutTrailingSlashes(named);
  }
  const std::string home = HomeFolder();
  if (home.empty()) {
    TraceOnce("no home folder: user data cannot be kept\n");
    return {};
  }
  return home + std::string(fallback);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

struct ProblemHookState {
  std::mutex lock;
  std::set<std::string> found;                               // folders reported, each once
  std::vector<std::pair<std::string, std::string>> waiting;  // before a hook is set
  FolderProblemHook hook;
};

ProblemHookState& Problems() {
  static ProblemHookState state;
  return state;
}

// Whether the folder lies inside one already found unusable.
bool InsideFoundFolder(const ProblemHookState& state, const std::string& folder) {
  for (const std::string& found : state.found) {
    if (IsInsideFolder(found, folder)) return true;
  }
  return false;
}

// Each unusable folder reaches the hook once per process (held until one is
// set). A folder that does not exist inside one already reported is that
// folder's problem again: traced, not reported.
void ReportProblemOnce(const std::string& folder, const std::string& reason) {
  ProblemHookState& state = Problems();
  FolderProblemHook hook;
  {
    std::lock_guard guard(state.lock);
    const bool inherited = !IsFolder(folder) && InsideFoundFolder(state, folder);
    if (!state.found.insert(folder).second) return;
    DebugOutput("data folder " + folder + " cannot be used: " + reason + "\n");
    if (inherited) return;
    if (!state.hook) {
      state.waiting.emplace_back(folder, reason);
      return;
    }
    hook = state.hook;
  }
  hook(folder, reason);
}

}  // namespace

bool MakeUserFolder(const std::string& path) {
  if (!IsFolder(path)) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
      const std::string level = path.substr(0, slash);
      if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        TraceOnce("cannot create folder " + level + ": " + strerror(error) + "\n");
        break;
      }
      if (slash == std::string::npos) break;
    }
  }
  if (const std::optional<std::string> problem = DataFolderProblem(path)) {
    ReportProblemOnce(path, *problem);
    return false;
  }
  return true;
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
  return {};
}

std::string GetUserDataFolder() {
  const std::string dataHome = XdgHome("XDG_DATA_HOME", "/.local/share");
  if (dataHome.empty()) return {};
  std::string folder = dataHome + "/" + std::string(kProgramFolder);
  MakeUserFolder(folder);
  return folder + "/";
}

std::string GetUserStateFolder() {
  const std::string stateHome = XdgHome("XDG_STATE_HOME", "/.local/state");
  return stateHome.empty() ? stateHome : stateHome + "/" + std::string(kProgramFolder) + "/";
}

std::string GetDeviceDataFolder(std::string_view kindName) {
  const std::string user = GetUserDataFolder();
  if (user.empty()) return {};
  std::string folder = user + std::string(kindName);
  MakeUserFolder(folder);
  return folder + "/";
}

namespace {

// The reason an errno gives, in one of the program's own words where it has
// them.
std::string ErrorReason(int error) {
  switch (error) {
    case ENOTDIR:
      return std::string(kFolderAboveIsAFile);
    case EROFS:
      return std::string(kFolderReadOnly);
    case EACCES:
    case EPERM:
      return std::string(kFolderNoPermission);
    default:
      return strerror(error);
  }
}

}  // namespace

bool IsInsideFolder(const std::string& folder, const std::string& path) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

std::optional<std::string> DataFolderProblem(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return ErrorReason(errno);
  if (!S_ISDIR(info.st_mode)) return std::string(kFolderIsAFile);
  if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) return ErrorReason(errno);
  return std::nullopt;
}

void SetFolderProblemHook(FolderProblemHook hook) {
  ProblemHookState& state = Problems();
  std::vector<std::pair<std::string, std::string>> waiting;
  {
    std::lock_guard guard(state.lock);
    state.hook = hook;
    if (hook) waiting.swap(state.waiting);
  }
  for (const auto& [folder, reason] : waiting) hook(folder, reason);
}

void ForgetFolderProblemsForTesting() {
  ProblemHookState& state = Problems();
  std::lock_guard guard(state.lock);
  state.found.clear();
  state.waiting.clear();
}

std::string GetDefaultDataFolder() { return ProgramDataFolder() + "DefaultData/"; }

}  // namespace platform
