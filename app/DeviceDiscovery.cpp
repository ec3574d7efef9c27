#include "app/DeviceDiscovery.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "device/CHidDevice.h"
#include "device/tables/DevicePath.h"
#include "device/tables/InterfaceMatching.h"
#include "device/tables/SupportedInterfaceTable.h"
#include "messages/AppMessages.h"
#include "platform/clock/Clock.h"
#include "platform/hid/HotplugMonitor.h"
#include "platform/message/MessageQueue.h"
#include "platform/sync/Event.h"
#include "platform/trace/DebugOutput.h"

namespace {

constexpr uint64_t kOpenRetryMs = 100;
constexpr uint64_t kSlowOpenRetryMs = 1000;
constexpr uint64_t kSlowRetryAfterMs = 1000;
constexpr uint64_t kListRetryMs = 1000;

// What one pass left to retry.
struct PassOutcome {
  bool listFailed = false;
  bool retryOpen = false;  // a wanted interface did not open, or its arrival was not taken
};

}  // namespace

void DeviceDiscovery::LoadEntries() {
  std::lock_guard lock(entriesLock_);
  for (const DeviceMatchEntry& entry : SupportedInterfaceTable()) entries_.push_back(entry);
}

bool DeviceDiscovery::AreAllEntriesConnected() const {
  return std::none_of(entries_.begin(), entries_.end(), [](const auto& entry) {
    return entry.connected.load() == 0 && entry.devicePath.empty();
  });
}

bool DeviceDiscovery::IsWantedInterface(const DeviceMatchEntry& probe) const {
  return IsCandidatePath(probe.devicePath, entries_);
}

bool DeviceDiscovery::ClaimDeviceEntry(DeviceMatchEntry& probe, int& index) {
  const int claimed = ClaimInterface(
      entries_, probe.devicePath,
      ProbedInterface{probe.vendorId, probe.productId, probe.usagePage, probe.usage});
  if (claimed < 0) return false;
  probe.deviceType = entries_[static_cast<size_t>(claimed)].deviceType;
  probe.interfaceRole = entries_[static_cast<size_t>(claimed)].interfaceRole;
  index = claimed;
  return true;
}

void DeviceDiscovery::GiveBackDeviceEntry(int index) {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return;
  std::lock_guard lock(entriesLock_);
  givenBack_.push_back(index);
}

void DeviceDiscovery::Run(platform::Event& stop, HWND window) {
  CHidDevice probe;  // this thread's alone
  auto monitor = platform::hid::MakeHotplugMonitor(platform::hid::CurrentHidBus());
  bool firstPass = true;
  uint64_t failingSince = platform::kNeverMs;
  std::set<std::string> tracedOpenFailures;
  // Losses whose message was not taken (the window was going or not
  // listening): sent again before anything else.
  std::vector<int> pendingLosses;

  auto freeClaim = [&](size_t index) {
    DeviceMatchEntry& entry = entries_[index];
    entry.connected = 0;
    entry.devicePath.clear();
  };
  auto sendLoss = [&](int index) {
    if (::SendMessageW(window, UWM_DEVICE_REMOVED_MSG, static_cast<WPARAM>(index), 0) == 0)
      pendingLosses.push_back(index);
  };

  while (!stop.IsSet()) {
    PassOutcome outcome;
    std::vector<int> losses;
    losses.swap(pendingLosses);
    for (int index : losses) sendLoss(index);

    if (!AreAllEntriesConnected()) {
      if (!probe.EnumerateDevices()) {
        DebugOutput("device discovery: cannot list the HID interfaces; trying again\n");
        outcome.listFailed = true;
      } else {
        while (const char* listed = probe.NextDevicePath()) {
          if (stop.IsSet()) break;
          DeviceMatchEntry candidate;
          candidate.devicePath = listed;
          candidate.vendorId = ParseVidFromPath(listed);
          candidate.productId = ParsePidFromPath(listed);
          candidate.collectionNumber = ParseCollectionFromPath(listed);
          candidate.interfaceNumber = ParseInterfaceFromPath(listed);
          if (!IsWantedInterface(candidate)) continue;
          if (!probe.OpenHidDevice(candidate.devicePath, true, false, true, false)) {
            outcome.retryOpen = true;
            if (tracedOpenFailures.insert(candidate.devicePath).second) {
              DebugOutput("device discovery: cannot open " + candidate.devicePath + ": " +
                          probe.GetLastError() +
                          " (no access? install packaging/70-tq580.rules and plug the device "
                          "in again)\n");
            }
            continue;
          }
          candidate.vendorId = probe.GetAttributes().vendorId;
          candidate.productId = probe.GetAttributes().productId;
          candidate.usagePage = probe.GetUsagePage();
          candidate.usage = probe.GetUsage();
          int index = -1;
          if (ClaimDeviceEntry(candidate, index)) {
            tracedOpenFailures.erase(candidate.devicePath);
            // 0: the window did not take the device; the entry is free again.
            if (::SendMessageW(window, UWM_DEVICE_ARRIVED_MSG, static_cast<WPARAM>(index), 0) ==
                0) {
              freeClaim(static_cast<size_t>(index));
              outcome.retryOpen = true;
            }
          }
          probe.CloseHidDevice();
        }
        probe.FreeDeviceList();
      }
      if (firstPass) {
        firstPass = false;
        ::PostMessageW(window, UWM_INSTANCE_ACTIVATE_MSG, 0, 0);
      }
    }

    for (size_t i = 0; i < entries_.size() && !stop.IsSet(); ++i) {
      DeviceMatchEntry& entry = entries_[i];
      if (entry.connected.load() == 0) continue;
      if (CHidDevice::IsDevicePresent(entry.devicePath)) continue;
      freeClaim(i);
      sendLoss(static_cast<int>(i));
    }

    // Claims the window gave back while it handled this pass's messages; an
    // entry lost or refused meanwhile is already free.
    std::vector<int> givenBack;
    {
      std::lock_guard lock(entriesLock_);
      givenBack.swap(givenBack_);
    }
    for (int index : givenBack) {
      if (entries_[static_cast<size_t>(index)].connected.load() == 0) continue;
      freeClaim(static_cast<size_t>(index));
      outcome.retryOpen = true;
    }

    const uint64_t now = platform::CurrentClock().NowMs();
    uint64_t wait = monitor->PassPeriodMs();
    if (outcome.listFailed) wait = std::min(wait, kListRetryMs);
    if (outcome.retryOpen || !pendingLosses.empty()) {
      if (failingSince == platform::kNeverMs) failingSince = now;
      wait =
          std::min(wait, now - failingSince < kSlowRetryAfterMs ? kOpenRetryMs : kSlowOpenRetryMs);
    } else {
      failingSince = platform::kNeverMs;
    }
    const uint64_t deadline = wait == platform::kNeverMs ? platform::kNeverMs : now + wait;
    if (monitor->Wait(stop, deadline) == platform::hid::HotplugWake::Stop) break;
  }
  DebugOutput("抓取设备线程设定退出");
}
