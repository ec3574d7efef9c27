#include "tests/support/TraceCapture.h"

namespace testsupport {

TraceCapture::TraceCapture() {
  previous_ = platform::SetTraceSink([this](std::string_view text) {
    std::lock_guard lock(mutex_);
    records_.emplace_back(text);
  });
}

TraceCapture::~TraceCapture() { platform::SetTraceSink(std::move(previous_)); }

std::vector<std::string> TraceCapture::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

bool TraceCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t TraceCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  size_t count = 0;
  for (const auto& record : records_)
    if (record.find(fragment) != std::string::npos) ++count;
  return count;
}

void TraceCapture::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace testsupport
