#include "device/CHidDevice.h"

#include <algorithm>

#include "device/tables/DevicePath.h"
#include "platform/trace/DebugOutput.h"

namespace hid = platform::hid;

CHidDevice::CHidDevice() = default;

CHidDevice::~CHidDevice() {
  CloseHidDevice();
  FreeDeviceList();
}

bool CHidDevice::EnumerateDevices() {
  bool built = FindHidDevices();
  cursor_ = 0;
  return built;
}

bool CHidDevice::FindHidDevices() {
  pathList_.clear();
  // Interfaces that cannot be described are skipped (and traced) by the bus,
  // so one bad interface never hides the ones after it.
  auto paths = hid::CurrentHidBus().Enumerate();
  if (!paths) {
    DebugOutput("HID enumeration failed: " + paths.error().message);
    return false;
  }
  pathList_ = std::move(*paths);
  return true;
}

const char* CHidDevice::NextDevicePath() {
  if (cursor_ >= pathList_.size()) return nullptr;
  return pathList_[cursor_++].c_str();
}

void CHidDevice::FreeDeviceList() {
  pathList_.clear();
  pathList_.shrink_to_fit();
  cursor_ = 0;
}

bool CHidDevice::IsDevicePresent(const std::string& path) {
  return hid::CurrentHidBus().IsPresent(path);
}

bool CHidDevice::OpenHidDevice(const std::string& path, bool read, bool write, bool overlapped,
                               bool exclusive) {
  readAccess_ = read;
  writeAccess_ = write;
  overlapped_ = overlapped;
  exclusive_ = exclusive;
  {
    std::lock_guard lock(stateMutex_);
    path_ = path;
  }
  return OpenPath();
}

bool CHidDevice::OpenPath() {
  std::unique_lock lock(stateMutex_);
  CloseLocked(lock);
  hid::OpenOptions options{readAccess_, writeAccess_, exclusive_};
  auto opened = hid::CurrentHidBus().Open(path_, options);
  if (!opened) {
    lastError_ = opened.error().message;
    return false;
  }
  handle_ = std::shared_ptr<hid::HidHandle>(std::move(*opened));
  lastError_.clear();
  if (!FillDeviceInfo()) {
    CloseLocked(lock);
    return false;
  }
  return true;
}

bool CHidDevice::FillDeviceInfo() {
  if (!handle_) return false;
  const hid::TopLevelCollection& collection = handle_->Collection();
  preparsed_ = std::make_unique<HidPreparsedData>(collection);
  attributes_ = handle_->Attributes();
  caps_ = HidCaps{};
  caps_.usage = collection.usage;
  caps_.usagePage = collection.usagePage;
  caps_.inputReportByteLength = collection.inputLength;
  caps_.outputReportByteLength = collection.outputLength;
  caps_.featureReportByteLength = collection.featureLength;

  for (int t = 0; t < 3; ++t) {
    auto type = static_cast<hid::ReportType>(t);
    ReportArea& area = reports_[t];
    area = ReportArea{};
    area.buffer.assign(collection.ReportLength(type), 0);
    for (const hid::Capability& cap : collection.buttonCaps) {
      if (cap.type == type) area.buttonCaps.push_back(cap);
    }
    for (const hid::Capability& cap : collection.valueCaps) {
      if (cap.type == type) area.valueCaps.push_back(cap);
    }
    caps_.numberButtonCaps[t] = static_cast<uint16_t>(area.buttonCaps.size());
    caps_.numberValueCaps[t] = static_cast<uint16_t>(area.valueCaps.size());

    for (const hid::Capability& cap : area.buttonCaps) {
      HidDataItem item;
      item.isButton = true;
      item.usagePage = cap.usagePage;
      item.reportId = cap.reportId;
      item.usageMin = cap.usageMin;
      item.usageMax = cap.usageMax;
      item.usageCapacity =
          static_cast<uint32_t>(hid::MaxUsageListLength(collection, type, cap.usagePage));
      item.usages.assign(item.usageCapacity, 0);
      area.items.push_back(std::move(item));
    }
    for (const hid::Capability& cap : area.valueCaps) {
      for (uint32_t usage = cap.usageMin; usage <= cap.usageMax; ++usage) {
        HidDataItem item;
        item.usagePage = cap.usagePage;
        item.reportId = cap.reportId;
        item.usage = static_cast<uint16_t>(usage);
        area.items.push_back(std::move(item));
      }
    }
  }
  interfaceNumber_ = ParseInterfaceFromPath(path_);
  collectionNumber_ = ParseCollectionFromPath(path_);
  return true;
}

void CHidDevice::FreeDeviceInfo() {
  preparsed_.reset();
  for (ReportArea& area : reports_) area = ReportArea{};
  caps_ = HidCaps{};
}

void CHidDevice::CloseHidDevice() {
  std::unique_lock lock(stateMutex_);
  CloseLocked(lock);
}

void CHidDevice::CloseLocked(std::unique_lock<std::mutex>& lock) {
  std::shared_ptr<hid::HidHandle> closing = std::move(handle_);
  if (closing) {
    closing->Cancel();
    transfersDone_.wait(lock, [this] { return transfers_ == 0; });
  }
  FreeDeviceInfo();
  closing.reset();  // the last owner: the node is closed here
}

void CHidDevice::CancelTransfers() {
  std::lock_guard lock(stateMutex_);
  if (handle_) handle_->Cancel();
}

bool CHidDevice::IsOpen() const {
  std::lock_guard lock(stateMutex_);
  return handle_ != nullptr;
}

std::shared_ptr<hid::HidHandle> CHidDevice::BeginTransfer(std::atomic<int>& flag) {
  std::lock_guard lock(stateMutex_);
  if (!handle_) return nullptr;
  ++transfers_;
  flag.store(1);
  return handle_;
}

void CHidDevice::EndTransfer(std::atomic<int>& flag) {
  std::lock_guard lock(stateMutex_);
  flag.store(0);
  if (--transfers_ == 0) transfersDone_.notify_all();
}

int CHidDevice::ReadReport(uint8_t* buffer, uint32_t length, uint32_t* count, uint32_t timeoutMs) {
  if (count != nullptr) *count = 0;
  auto handle = BeginTransfer(reading_);
  if (!handle) return 0;
  int timeout = timeoutMs == HID_INFINITE
                    ? hid::kInfinite
                    : static_cast<int>(std::min<uint32_t>(timeoutMs, 0x7FFFFFFF));
  hid::TransferResult result = handle->Read(buffer, length, timeout);
  handle.reset();
  EndTransfer(reading_);
  if (result.status != hid::TransferStatus::Ok) return 0;
  if (count != nullptr) *count = static_cast<uint32_t>(result.count);
  return 1;
}

int CHidDevice::WriteReport(const uint8_t* buffer, uint32_t length, uint32_t* count,
                            uint32_t /*timeoutMs: a write is synchronous, bounded by the kernel*/) {
  if (count != nullptr) *count = 0;
  auto handle = BeginTransfer(writing_);
  if (!handle) return 0;
  hid::TransferResult result = handle->Write(buffer, length);
  handle.reset();
  EndTransfer(writing_);
  if (result.status != hid::TransferStatus::Ok) return 0;
  if (count != nullptr) *count = static_cast<uint32_t>(result.count);
  return 1;
}

bool CHidDevice::SetOutputReport(const uint8_t* buffer, uint32_t length) {
  auto handle = BeginTransfer(writing_);
  if (!handle) return false;
  hid::TransferResult result = handle->SetOutputReport(buffer, length);
  handle.reset();
  EndTransfer(writing_);
  return result.status == hid::TransferStatus::Ok;
}

void CHidDevice::DiscardInput() {
  auto handle = BeginTransfer(reading_);
  if (!handle) return;
  handle->DiscardInput();
  handle.reset();
  EndTransfer(reading_);
}

bool CHidDevice::ParseInputUsages(const uint8_t* report, uint32_t length, HidReportType type,
                                  HidDataItem* items, uint32_t itemCount,
                                  const HidPreparsedData* preparsed) {
  if (report == nullptr || preparsed == nullptr || length == 0) return false;
  if (length != preparsed->ReportLength(type)) return false;
  std::span<const uint8_t> bytes(report, length);
  std::vector<uint16_t> found;
  for (uint32_t i = 0; i < itemCount; ++i) {
    HidDataItem& item = items[i];
    if (item.reportId != report[0]) continue;
    if (item.isButton) {
      found.resize(std::max<size_t>(item.usageCapacity, 1));
      size_t count = 0;
      item.status = static_cast<uint32_t>(hid::GetUsages(*preparsed, type, item.usagePage, bytes,
                                                         found.data(), item.usageCapacity, count));
      size_t kept = 0;
      for (size_t k = 0; k < count && kept < item.usages.size(); ++k) {
        if (found[k] >= item.usageMin && found[k] <= item.usageMax) item.usages[kept++] = found[k];
      }
      if (kept < item.usages.size()) item.usages[kept] = 0;
    } else {
      uint32_t value = 0;
      hid::HidStatus status =
          hid::GetUsageValue(*preparsed, type, item.usagePage, item.usage, bytes, value);
      if (status != hid::HidStatus::Success) {
        item.status = static_cast<uint32_t>(status);
        return false;
      }
      item.value = value;
      int32_t scaled = 0;
      status =
          hid::GetScaledUsageValue(*preparsed, type, item.usagePage, item.usage, bytes, scaled);
      item.scaledValue = scaled;
      item.status = static_cast<uint32_t>(status);
    }
    item.hasData = true;
  }
  return true;
}
