#include "tests/support/DataHomeScope.h"

#include <cstdlib>

namespace testsupport {

DataHomeScope::DataHomeScope(const std::string& folder) {
  if (const char* old = std::getenv("XDG_DATA_HOME")) {
    previous_ = old;
    hadPrevious_ = true;
  }
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
}

DataHomeScope::~DataHomeScope() {
  if (hadPrevious_) {
    setenv("XDG_DATA_HOME", previous_.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace testsupport
