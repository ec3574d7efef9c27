#include "storage/ProfileFileSafety.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/trace/DebugOutput.h"

bool IsSafeFileName(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos &&
         name.find("..") == name.npos;
}

void KeepBadCopy(const DuiLib::CDuiString& path) {
  const std::string bad = path.str() + ".bad";
  std::error_code error;
  std::filesystem::copy_file(path.str(), bad, std::filesystem::copy_options::overwrite_existing,
                             error);
  if (error) {
    DebugOutput("profile file " + path.str() + " is unreadable and could not be kept as " + bad +
                ": " + error.message() + "\n");
  } else {
    DebugOutput("profile file " + path.str() + " is unreadable; kept as " + bad + "\n");
  }
}
