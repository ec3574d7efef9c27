#include "sim/StateFolder.h"

#include <filesystem>
#include <system_error>

namespace sim {

std::string PrepareStateFolder(std::string folder) {
  if (folder.empty()) return folder;
  if (folder.back() != '/') folder += '/';
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

}  // namespace sim
