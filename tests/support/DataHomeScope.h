#pragma once

#include <string>

namespace testsupport {

// Points XDG_DATA_HOME at a folder for its lifetime, then restores the
// previous value (or unsets it when there was none).
class DataHomeScope {
 public:
  explicit DataHomeScope(const std::string& folder);
  ~DataHomeScope();
  DataHomeScope(const DataHomeScope&) = delete;
  DataHomeScope& operator=(const DataHomeScope&) = delete;

 private:
  std::string previous_;
  bool hadPrevious_ = false;
};

}  // namespace testsupport
