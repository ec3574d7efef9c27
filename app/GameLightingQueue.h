#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class CQuillmarUSBDevice;

// Devices whose game lighting waits to be written. A device is listed once
// whatever the number of events, and its profile holds the newest state, so
// a flood of game events costs one write per device each time the device
// takes a new session, and the UI thread never waits for one.
class GameLightingQueue {
 public:
  void Add(CQuillmarUSBDevice* page);
  // A device going away: its waiting lighting is dropped.
  void Forget(CQuillmarUSBDevice* page);
  // The devices that take a session at nowMs, taken off the list in the
  // order they were added.
  std::vector<CQuillmarUSBDevice*> TakeReady(uint64_t nowMs);
  // When the next listed device takes a session; none when the list is empty.
  std::optional<uint64_t> NextReadyMs() const;

 private:
  std::vector<CQuillmarUSBDevice*> waiting_;
};
