#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hid/HidBus.h"
#include "platform/hid/HidUsages.h"

// The parsed report layout of an open interface, handed to ParseInputUsages.
using HidPreparsedData = platform::hid::TopLevelCollection;
using HidReportType = platform::hid::ReportType;

inline constexpr uint32_t HID_INFINITE = 0xFFFFFFFF;
inline constexpr uint32_t HIDP_STATUS_SUCCESS =
    static_cast<uint32_t>(platform::hid::HidStatus::Success);

struct HidCaps {
  uint16_t usage = 0;
  uint16_t usagePage = 0;
  uint16_t inputReportByteLength = 0;
  uint16_t outputReportByteLength = 0;
  uint16_t featureReportByteLength = 0;
  uint16_t numberButtonCaps[3] = {};  // by report type: input, output, feature
  uint16_t numberValueCaps[3] = {};
};

using HidAttributes = platform::hid::HidAttributes;

// One control of a report, filled by ParseInputUsages.
struct HidDataItem {
  bool isButton = false;
  uint16_t usagePage = 0;
  uint32_t status = HIDP_STATUS_SUCCESS;
  uint32_t reportId = 0;
  bool hasData = false;
  // Buttons: the usages the last report turned on, within [usageMin, usageMax].
  uint32_t usageMin = 0;
  uint32_t usageMax = 0;
  uint32_t usageCapacity = 0;
  std::vector<uint16_t> usages;
  // Values.
  uint16_t usage = 0;
  uint32_t value = 0;
  int32_t scaledValue = 0;
};

// One HID interface: lists present interface paths, opens one, describes its
// reports, reads and writes reports under a time-out, and decodes input
// reports. Closing from another thread ends a waiting transfer at once and
// waits until it has left before anything is freed.
class CHidDevice {
 public:
  CHidDevice();
  ~CHidDevice();
  CHidDevice(const CHidDevice&) = delete;
  CHidDevice& operator=(const CHidDevice&) = delete;

  bool EnumerateDevices();
  bool FindHidDevices();
  // The next listed path, or nullptr at the end of the list.
  const char* NextDevicePath();
  void FreeDeviceList();
  // Whether a listed path's interface is still there, without opening it.
  static bool IsDevicePresent(const std::string& path);

  bool OpenHidDevice(const std::string& path, bool read, bool write, bool overlapped,
                     bool exclusive);
  bool OpenPath();
  bool FillDeviceInfo();
  void FreeDeviceInfo();
  void CloseHidDevice();
  // Ends a transfer in progress and fails later ones until the next open; for
  // an owner about to close this interface from another thread.
  void CancelTransfers();

  // Nonzero on success; count gets the bytes moved (0 unless it completed).
  // timeoutMs HID_INFINITE: no time-out.
  int ReadReport(uint8_t* buffer, uint32_t length, uint32_t* count, uint32_t timeoutMs);
  int WriteReport(const uint8_t* buffer, uint32_t length, uint32_t* count, uint32_t timeoutMs);
  // An output report, synchronous; true when written.
  bool SetOutputReport(const uint8_t* buffer, uint32_t length);
  // Drops input already queued on the open interface.
  void DiscardInput();

  // Decodes one received report into the items whose report id it carries.
  // False when a value fails to decode or the report's length is not the
  // type's report length (then no item changes).
  static bool ParseInputUsages(const uint8_t* report, uint32_t length, HidReportType type,
                               HidDataItem* items, uint32_t itemCount,
                               const HidPreparsedData* preparsed);

  bool IsOpen() const;
  const std::string& GetPath() const { return path_; }
  const std::string& GetLastError() const { return lastError_; }
  const HidCaps& GetCaps() const { return caps_; }
  const HidAttributes& GetAttributes() const { return attributes_; }
  uint16_t GetVersionNumber() const { return attributes_.versionNumber; }
  uint16_t GetInputReportLength() const { return caps_.inputReportByteLength; }
  uint16_t GetUsage() const { return caps_.usage; }
  uint16_t GetUsagePage() const { return caps_.usagePage; }
  uint8_t* GetInputReportBuffer() { return reports_[0].buffer.data(); }
  HidDataItem* GetInputItems() { return reports_[0].items.data(); }
  uint32_t GetInputItemCount() const { return static_cast<uint32_t>(reports_[0].items.size()); }
  const HidPreparsedData* GetPreparsedData() const { return preparsed_.get(); }
  uint32_t GetInterfaceNumber() const { return interfaceNumber_; }
  uint32_t GetCollectionNumber() const { return collectionNumber_; }

 private:
  struct ReportArea {
    std::vector<uint8_t> buffer;
    std::vector<HidDataItem> items;
    std::vector<platform::hid::Capability> buttonCaps;
    std::vector<platform::hid::Capability> valueCaps;
  };

  // A transfer holds the handle for its whole length; closing waits for it.
  std::shared_ptr<platform::hid::HidHandle> BeginTransfer(std::atomic<int>& flag);
  void EndTransfer(std::atomic<int>& flag);
  // Cancels and waits out transfers, then drops the handle. Under stateMutex_.
  void CloseLocked(std::unique_lock<std::mutex>& lock);

  std::vector<std::string> pathList_;
  size_t cursor_ = 0;

  bool readAccess_ = false;
  bool writeAccess_ = false;
  bool overlapped_ = false;
  bool exclusive_ = false;

  mutable std::mutex stateMutex_;
  std::condition_variable transfersDone_;
  std::shared_ptr<platform::hid::HidHandle> handle_;
  int transfers_ = 0;

  std::string path_;
  std::string lastError_;
  std::unique_ptr<HidPreparsedData> preparsed_;
  HidCaps caps_;
  HidAttributes attributes_;
  ReportArea reports_[3];
  uint32_t interfaceNumber_ = 0;
  uint32_t collectionNumber_ = 0;

  std::atomic<int> reading_{0};
  std::atomic<int> writing_{0};
};
