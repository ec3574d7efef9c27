#pragma once

#include <mutex>
#include <vector>

#include "device/tables/DeviceMatchEntry.h"
#include "platform/message/WinTypes.h"

namespace platform {
class Event;
}

// The supported interfaces' entries and the discovery thread that claims
// them: it finds the HID interfaces as they come, claims their entries and
// reports arrivals and losses to the window, which does everything else.
class DeviceDiscovery {
 public:
  // The supported-interface table as entries; done before the thread starts.
  void LoadEntries();
  // Filled before the thread starts; the thread alone claims and frees them.
  std::vector<DeviceMatchEntry>& Entries() { return entries_; }
  const std::vector<DeviceMatchEntry>& Entries() const { return entries_; }

  bool AreAllEntriesConnected() const;
  bool IsWantedInterface(const DeviceMatchEntry& probe) const;
  bool ClaimDeviceEntry(DeviceMatchEntry& probe, int& index);
  // A claim the UI thread cannot use and cannot refuse by answering its
  // entry's arrival (a link switch that cannot open the other link): the
  // thread frees it at the end of its pass and offers it again.
  void GiveBackDeviceEntry(int index);

  // The thread's passes until stop is set, each arrival and loss sent to window.
  void Run(platform::Event& stop, HWND window);

 private:
  std::vector<DeviceMatchEntry> entries_;
  std::mutex entriesLock_;
  std::vector<int> givenBack_;  // under entriesLock_
};
