#include "app/GameLightingQueue.h"

#include <algorithm>

#include "device/CQuillmarUSBDevice.h"

void GameLightingQueue::Add(CQuillmarUSBDevice* page) {
  if (std::find(waiting_.begin(), waiting_.end(), page) == waiting_.end()) waiting_.push_back(page);
}

void GameLightingQueue::Forget(CQuillmarUSBDevice* page) { std::erase(waiting_, page); }

std::vector<CQuillmarUSBDevice*> GameLightingQueue::TakeReady(uint64_t nowMs) {
  std::vector<CQuillmarUSBDevice*> ready;
  std::erase_if(waiting_, [&](CQuillmarUSBDevice* page) {
    if (page->commandTransport.SessionReadyAtMs() > nowMs) return false;
    ready.push_back(page);
    return true;
  });
  return ready;
}

std::optional<uint64_t> GameLightingQueue::NextReadyMs() const {
  std::optional<uint64_t> next;
  for (CQuillmarUSBDevice* page : waiting_) {
    const uint64_t ready = page->commandTransport.SessionReadyAtMs();
    if (!next || ready < *next) next = ready;
  }
  return next;
}
