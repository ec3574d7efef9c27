#pragma once

// A private folder on tmpfs for one harness, removed at exit (libFuzzer ends
// by exit()), and the checks that a stored file's bytes were not lost.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzzfolder {

namespace fs = std::filesystem;

inline const fs::path& Folder() {
  static char name[] = "/dev/shm/tq580-fuzz-files-XXXXXX";
  static const fs::path folder = [] {
    if (!::mkdtemp(name)) std::abort();
    std::atexit([] {
      std::error_code error;
      fs::remove_all(name, error);
    });
    return fs::path(name);
  }();
  return folder;
}

inline void Clear() {
  for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
}

inline void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes are still the file's, or a <name>.<stamp>.bad copy's beside it.
inline bool Kept(const fs::path& file, std::string_view bytes) {
  if (Read(file) == bytes) return true;
  const std::string prefix = file.filename().string() + ".";
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(".bad") && Read(entry.path()) == bytes)
      return true;
  }
  return false;
}

}  // namespace fuzzfolder
