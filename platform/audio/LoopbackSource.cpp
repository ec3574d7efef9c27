#include "platform/audio/LoopbackSource.h"

#include <atomic>
#include <cctype>

#include "platform/audio/PulseLoopbackSource.h"

namespace platform::audio {
namespace {

std::atomic<LoopbackSource*> g_installed{nullptr};

}  // namespace

bool SameEndpointName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

LoopbackSource& CurrentLoopbackSource() {
  if (LoopbackSource* installed = g_installed.load(std::memory_order_acquire)) return *installed;
  static PulseLoopbackSource server;
  return server;
}

LoopbackSource* SetCurrentLoopbackSource(LoopbackSource* source) {
  return g_installed.exchange(source, std::memory_order_acq_rel);
}

}  // namespace platform::audio
