#include "platform/process/ProgramDataFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/process/ExecutableFolder.h"

namespace platform {
namespace {

constexpr const char* kInstalledData = "../share/tq580/";

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

std::vector<std::string> ProgramDataCandidates(const std::string& executableFolder) {
  std::string installed =
      std::filesystem::path(executableFolder + kInstalledData).lexically_normal().string();
  if (installed.empty() || installed.back() != '/') installed += '/';
  return {executableFolder, installed};
}

std::optional<std::string> FindProgramDataFolder(const std::string& executableFolder) {
  for (const std::string& folder : ProgramDataCandidates(executableFolder)) {
    if (IsFolder(folder + "skin") && IsFolder(folder + "DefaultData")) return folder;
  }
  return std::nullopt;
}

std::string ProgramDataFolder() {
  static const std::string folder = [] {
    const std::string executable = ExecutableFolder();
    return FindProgramDataFolder(executable).value_or(executable);
  }();
  return folder;
}

}  // namespace platform
