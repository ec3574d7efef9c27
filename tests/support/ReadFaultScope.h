#pragma once

#include <string>

#include "platform/files/FileRead.h"

namespace testsupport {

// Makes reads of one file fail with readError (EACCES, EIO) and, when
// moveError is nonzero, moving it aside fail too, for the scope's life.
class ReadFaultScope {
 public:
  ReadFaultScope(std::string path, int readError, int moveError = 0) {
    platform::SetReadFaultHookForTesting(
        [path = std::move(path), readError, moveError](const std::string& asked,
                                                       platform::FileStep step) {
          if (asked != path) return 0;
          return step == platform::FileStep::Read ? readError : moveError;
        });
  }
  ~ReadFaultScope() { platform::SetReadFaultHookForTesting({}); }
  ReadFaultScope(const ReadFaultScope&) = delete;
  ReadFaultScope& operator=(const ReadFaultScope&) = delete;
};

}  // namespace testsupport
