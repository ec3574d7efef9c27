#include "tests/support/TempFolder.h"

#include "tests/support/FileText.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace testsupport {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tq580-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::WriteFile(const std::string& name, const std::string& content) const {
  std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << content;
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

std::string TempFolder::ReadFile(const std::string& name) const {
  return ReadFileText(path_ / name);
}

std::vector<std::string> TempFolder::BadCopies(const std::string& name) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    const std::string found = entry.path().filename().string();
    if (found.size() > name.size() + 5 && found.compare(0, name.size() + 1, name + ".") == 0 &&
        found.ends_with(".bad")) {
      names.push_back(found);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string TempFolder::LastBadCopy(const std::string& name) const {
  const std::vector<std::string> names = BadCopies(name);
  return names.empty() ? std::string() : ReadFile(names.back());
}

}  // namespace testsupport
