#pragma once

#include <fcntl.h>
#include <json/value.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "storage/JsonReader.h"
#include "tests/support/TempFolder.h"

namespace storagetest {

inline Json::Value Parse(const std::string& text) {
  std::optional<Json::Value> value = ParseJsonText(text);
  return value.value_or(Json::Value());
}

// Writes a profile file holding the given entry and loads it into the data.
template <typename Data>
void LoadEntryText(Data& data, const testsupport::TempFolder& folder, const std::string& entry) {
  folder.WriteFile("p.Json", "{\"Device\": [" + entry + "]}");
  data.SetUserProfilePath(DuiLib::CDuiString(folder.str() + "p.Json"));
  data.LoadEntry(data.GetUserProfilePath());
}

// The device entry of the saved profile file.
template <typename Data>
Json::Value SavedEntry(Data& data, const testsupport::TempFolder& folder) {
  data.SaveEntry();
  return Parse(folder.ReadFile("p.Json"))["Device"][0];
}

// Makes a folder unwritable, for root too (which ignores permission bits):
// the immutable flag where the file system has it. False when it cannot.
inline bool MakeUnwritable(const std::filesystem::path& folder, bool unwritable) {
  bool done = true;
  if (geteuid() == 0) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = unwritable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) close(fd);
  }
  std::error_code ignored;  // an immutable folder keeps its mode
  std::filesystem::permissions(folder, std::filesystem::perms(unwritable ? 0555 : 0755), ignored);
  return done;
}

}  // namespace storagetest
