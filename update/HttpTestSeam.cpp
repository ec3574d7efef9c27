#include "update/HttpTestSeam.h"

#include <mutex>

namespace {

std::mutex g_seamLock;
std::optional<HttpTestSeam> g_seam;

}  // namespace

void SetHttpTestSeam(std::optional<HttpTestSeam> seam) {
  std::lock_guard guard(g_seamLock);
  g_seam = std::move(seam);
}

std::optional<HttpTestSeam> GetHttpTestSeam() {
  std::lock_guard guard(g_seamLock);
  return g_seam;
}
