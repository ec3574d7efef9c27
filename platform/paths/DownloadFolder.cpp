#include "platform/paths/DownloadFolder.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/paths/DataFolders.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

std::string CacheHome() {
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  if (cacheHome != nullptr && cacheHome[0] == '/') {
    std::string path(cacheHome);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  }
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.cache";
}

// Creates each missing level; levels that exist are left as they are, only
// the last one is checked by the caller.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string level = path.substr(0, slash);
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
      DebugOutput("download folder: cannot create " + level + ": " + strerror(errno) + "\n");
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    DebugOutput("download folder: " + path + ": " + strerror(errno) + "\n");
    return false;
  }
  const char* problem = nullptr;
  if (S_ISLNK(info.st_mode)) {
    problem = "is a symbolic link";
  } else if (!S_ISDIR(info.st_mode)) {
    problem = "is no folder";
  } else if (info.st_uid != ::geteuid()) {
    problem = "belongs to another user";
  } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    problem = "is writable by others";
  }
  if (problem != nullptr) {
    DebugOutput("download folder refused: " + path + " " + problem + "\n");
    return false;
  }
  return true;
}

std::string GetDownloadFolder() {
  const std::string cache = CacheHome();
  if (cache.empty()) {
    DebugOutput("download folder: no home folder\n");
    return {};
  }
  const std::string folder = cache + "/TQ580/UpdateData";
  if (!MakeFolders(folder) || !IsPrivateFolder(folder)) return {};
  return folder + "/";
}

}  // namespace platform
