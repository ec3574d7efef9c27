#include "platform/trace/DebugOutput.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::mutex& TraceMutex() {
  static std::mutex mutex;
  return mutex;
}

TraceSink& CurrentSink() {
  static TraceSink sink;
  return sink;
}

bool TraceEnabledByEnvironment() {
  static const bool enabled = [] {
    const char* value = std::getenv("TQ580_TRACE");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return enabled;
}

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
}

}  // namespace

TraceSink SetTraceSink(TraceSink sink) {
  std::lock_guard lock(TraceMutex());
  TraceSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void WriteTraceToStandardError(std::string_view text) {
  // One write per record so that records of other processes on the same
  // terminal do not split ours.
  std::string line(text);
  if (line.empty() || line.back() != '\n') line.push_back('\n');
  WriteAll(STDERR_FILENO, line.data(), line.size());
}

}  // namespace platform

void DebugOutput(std::string_view text) {
  std::lock_guard lock(platform::TraceMutex());
  if (platform::CurrentSink()) {
    platform::CurrentSink()(text);
  } else if (platform::TraceEnabledByEnvironment()) {
    platform::WriteTraceToStandardError(text);
  }
}
