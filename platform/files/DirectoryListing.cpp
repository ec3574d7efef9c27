#include "platform/files/DirectoryListing.h"

namespace platform {

std::vector<std::filesystem::path> ListDirectory(const std::filesystem::path& folder,
                                                 std::error_code& error) {
  std::vector<std::filesystem::path> entries;
  std::filesystem::directory_iterator it(folder, error);
  for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  return entries;
}

}  // namespace platform
