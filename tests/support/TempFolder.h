#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as a string ending in '/', the way the program joins paths.
  std::string str() const { return path_.string() + "/"; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  void WriteFile(const std::string& name, const std::string& content) const;
  std::string ReadFile(const std::string& name) const;
  // The names of the kept copies of a damaged file, <name>.<time stamp>.bad,
  // oldest first; and the newest one's bytes ("" when there is none).
  std::vector<std::string> BadCopies(const std::string& name) const;
  std::string LastBadCopy(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
