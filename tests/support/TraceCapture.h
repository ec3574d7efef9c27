#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/trace/DebugOutput.h"

namespace testsupport {

// Collects every trace record while it lives, so a test can assert on them.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<std::string> records() const;
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> records_;
  platform::TraceSink previous_;
};

}  // namespace testsupport
