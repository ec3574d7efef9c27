#include "app/light_sync/LightSyncState.h"

#include <mutex>

namespace {

std::mutex g_stateLock;
LightSyncState g_state;

}  // namespace

LightSyncState GetLightSyncState() {
  std::lock_guard lock(g_stateLock);
  return g_state;
}

void SetLightSyncState(const LightSyncState& state) {
  std::lock_guard lock(g_stateLock);
  g_state = state;
}
