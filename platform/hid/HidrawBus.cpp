#include "platform/hid/HidrawBus.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/files/DirectoryListing.h"
#include "platform/files/UniqueFd.h"
#include "platform/sync/Event.h"
#include "platform/trace/DebugOutput.h"

namespace platform::hid {

namespace fs = std::filesystem;

struct HidrawBus::DeviceRecord {
  std::string deviceName;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t version = 0;
  int interfaceNumber = -1;
  std::vector<uint8_t> descriptorBytes;
  std::optional<ReportDescriptor> descriptor;  // empty when it did not parse
  std::string parseError;
  std::string skipReason;  // set when the node has no usable HID device: no paths
  std::vector<std::string> paths;
};

namespace {

bool ReadText(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return true;
}

bool ReadHex(const fs::path& file, unsigned long& value) {
  std::string text;
  if (!ReadText(file, text)) return false;
  char* end = nullptr;
  value = std::strtoul(text.c_str(), &end, 16);
  return end != text.c_str();
}

// HID_ID=0003:0000320F:0000505B
bool ParseHidId(const std::string& uevent, uint16_t& vendor, uint16_t& product) {
  std::istringstream lines(uevent);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("HID_ID=", 0) != 0) continue;
    unsigned bus = 0, v = 0, p = 0;
    if (std::sscanf(line.c_str() + 7, "%x:%x:%x", &bus, &v, &p) != 3) return false;
    vendor = static_cast<uint16_t>(v);
    product = static_cast<uint16_t>(p);
    return true;
  }
  return false;
}

// hidraw10 after hidraw9.
bool NodeOrder(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

class HidrawHandle final : public HidHandle {
 public:
  HidrawHandle(UniqueFd fd, const HidAttributes& attributes, const TopLevelCollection& collection,
               bool usesReportIds, std::function<void()> onGone = {})
      : node_(std::move(fd)),
        fd_(node_.get()),
        onGone_(std::move(onGone)),
        attributes_(attributes),
        collection_(collection),
        usesReportIds_(usesReportIds) {
    // Reads wait in poll; the node itself must never block a read or a discard.
    int flags = fcntl(fd_, F_GETFL);
    if (flags >= 0) fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  }

  TransferResult Read(uint8_t* buffer, size_t length, int timeoutMs) override {
    using namespace std::chrono;
    auto start = steady_clock::now();
    uint8_t raw[kMaxReportBytes + 1];
    for (;;) {
      int wait = -1;
      if (timeoutMs >= 0) {
        auto spent = duration_cast<milliseconds>(steady_clock::now() - start).count();
        wait = static_cast<int>(std::max<long long>(0, timeoutMs - spent));
      }
      pollfd fds[2] = {{fd_, POLLIN, 0}, {cancel_.fd(), POLLIN, 0}};
      int ready = poll(fds, 2, wait);
      if (ready < 0) {
        if (errno == EINTR) continue;
        return {TransferStatus::Failed, 0};
      }
      if (fds[1].revents != 0 || cancel_.IsSet()) return {TransferStatus::Cancelled, 0};
      if (ready == 0) return {TransferStatus::TimedOut, 0};
      if ((fds[0].revents & POLLIN) == 0) return Gone();  // unplugged
      ssize_t got = read(fd_, raw, sizeof raw);
      if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (got < 0 && errno == ENODEV) return Gone();
      if (got <= 0) return {TransferStatus::Failed, 0};
      size_t size = static_cast<size_t>(got);
      if (usesReportIds_) {
        if (!collection_.HasInputReport(raw[0])) continue;  // another collection's report
        return Deliver(raw, size, buffer, length, false);
      }
      return Deliver(raw, size, buffer, length, true);
    }
  }

  TransferResult Write(const uint8_t* buffer, size_t length) override {
    for (;;) {
      ssize_t put = write(fd_, buffer, length);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && errno == ENODEV) return Gone();
      if (put < 0 || static_cast<size_t>(put) != length) return {TransferStatus::Failed, 0};
      return {TransferStatus::Ok, length};
    }
  }

  void DiscardInput() override {
    uint8_t raw[kMaxReportBytes + 1];
    for (;;) {
      ssize_t got = read(fd_, raw, sizeof raw);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;  // EAGAIN: nothing more queued
    }
  }

  void Cancel() override { cancel_.Set(); }

  const HidAttributes& Attributes() const override { return attributes_; }
  const TopLevelCollection& Collection() const override { return collection_; }

 private:
  // The device went away under the handle: discovery counts it lost even if
  // the node is back by the time it looks.
  TransferResult Gone() {
    if (onGone_ && !goneReported_.exchange(true)) onGone_();
    return {TransferStatus::Failed, 0};
  }

  TransferResult Deliver(const uint8_t* raw, size_t size, uint8_t* buffer, size_t length,
                         bool prependId) {
    size_t report = std::max<size_t>(collection_.inputLength, size + (prependId ? 1 : 0));
    size_t count = std::min(length, report);
    std::memset(buffer, 0, count);
    if (count == 0) return {TransferStatus::Ok, 0};
    size_t at = 0;
    if (prependId) buffer[at++] = 0;
    std::memcpy(buffer + at, raw, std::min(size, count - at));
    return {TransferStatus::Ok, count};
  }

  UniqueFd node_;
  const int fd_;  // node_'s descriptor
  std::function<void()> onGone_;
  std::atomic<bool> goneReported_{false};
  platform::Event cancel_{true};  // manual reset: once cancelled, every read ends
  HidAttributes attributes_;
  TopLevelCollection collection_;
  bool usesReportIds_;
};

}  // namespace

HidrawBus::HidrawBus(std::string sysfsRoot, std::string devRoot)
    : sysfsRoot_(std::move(sysfsRoot)), devRoot_(std::move(devRoot)) {}

HidrawBus::~HidrawBus() = default;

std::shared_ptr<const HidrawBus::DeviceRecord> HidrawBus::Describe(const std::string& node) {
  // The class link names the HID device (".../0003:320F:505B.0004/hidraw/hidraw3"),
  // and a replugged device gets a new name: the link text keys the cache, so
  // a warm pass reads one link per node and nothing else.
  fs::path link = fs::path(sysfsRoot_) / "class/hidraw" / node;
  std::error_code error;
  std::string key = node + '#' + fs::read_symlink(link, error).string();
  {
    std::lock_guard lock(cacheMutex_);
    auto found = cache_.find(key);
    if (found != cache_.end()) return found->second;
  }
  auto record = Load(node, link);
  if (!record->skipReason.empty())
    DebugOutput("hidraw: " + node + " skipped: " + record->skipReason);
  std::lock_guard lock(cacheMutex_);
  return cache_.emplace(key, std::move(record)).first->second;
}

std::shared_ptr<HidrawBus::DeviceRecord> HidrawBus::Load(const std::string& node,
                                                         const fs::path& link) {
  auto record = std::make_shared<DeviceRecord>();
  std::error_code error;
  fs::path device = fs::canonical(link / "device", error);
  if (error) {
    record->skipReason = "no HID device behind the node (" + error.message() + ")";
    return record;
  }
  std::string name = device.filename().string();
  record->deviceName = name;
  std::string text;
  if (!ReadText(device / "uevent", text) ||
      !ParseHidId(text, record->vendorId, record->productId)) {
    record->skipReason = "no HID_ID in uevent";
    return record;
  }
  if (!ReadText(device / "report_descriptor", text)) {
    record->skipReason = "no report descriptor";
    return record;
  }
  record->descriptorBytes.assign(text.begin(), text.end());
  // USB only: the interface above the HID device, the USB device above that.
  unsigned long number = 0;
  if (ReadHex(device.parent_path() / "bInterfaceNumber", number)) {
    record->interfaceNumber = static_cast<int>(number & 0xFF);
    if (ReadHex(device.parent_path().parent_path() / "bcdDevice", number)) {
      record->version = static_cast<uint16_t>(number);
    }
  }
  auto parsed = ParseReportDescriptor(record->descriptorBytes);
  size_t collections = 1;
  if (parsed) {
    record->descriptor = std::move(*parsed);
    collections = record->descriptor->collections.size();
  } else {
    // Listed, so discovery sees it, but it cannot be opened or claimed.
    record->parseError = parsed.error().message;
    DebugOutput("hidraw: " + node + " (" + name + "): report descriptor: " + record->parseError);
  }
  for (size_t i = 0; i < collections; ++i) {
    record->paths.push_back(MakeInterfacePath(record->vendorId, record->productId,
                                              record->interfaceNumber, i, collections, node, name));
  }
  return record;
}

Result<std::vector<std::string>> HidrawBus::Enumerate() {
  std::error_code error;
  const std::vector<fs::path> listing = ListDirectory(fs::path(sysfsRoot_) / "class/hidraw", error);
  if (error) {
    // No hidraw class at all (module not loaded): nothing is present.
    if (error == std::errc::no_such_file_or_directory) return std::vector<std::string>{};
    return Fail("hidraw: cannot list nodes: " + error.message(), error.value());
  }
  std::vector<std::string> nodes;
  for (const fs::path& entry : listing) nodes.push_back(entry.filename());
  std::sort(nodes.begin(), nodes.end(), NodeOrder);

  std::vector<std::string> paths;
  for (const std::string& node : nodes) {
    auto record = Describe(node);
    paths.insert(paths.end(), record->paths.begin(), record->paths.end());
  }
  return paths;
}

bool HidrawBus::IsPresent(std::string_view path) {
  InterfacePathParts parts;
  if (!SplitInterfacePath(path, parts)) return false;
  {
    std::lock_guard lock(cacheMutex_);
    if (gone_.count(parts.deviceName) != 0) return false;
  }
  const fs::path sysNode = fs::path(sysfsRoot_) / "class/hidraw" / parts.node;
  std::error_code error;
  fs::path device = fs::canonical(sysNode / "device", error);
  if (error || device.filename() != parts.deviceName) return false;
  // Where sysfs gives the node's number ("major:minor"), the file in /dev
  // must be that character device, not a stale or reused file.
  std::string numbers;
  if (!ReadText(sysNode / "dev", numbers)) return true;
  struct stat node {};
  if (stat((devRoot_ + "/" + parts.node).c_str(), &node) != 0) return false;
  unsigned major = 0, minor = 0;
  if (std::sscanf(numbers.c_str(), "%u:%u", &major, &minor) != 2) return false;
  return S_ISCHR(node.st_mode) && ::major(node.st_rdev) == major && ::minor(node.st_rdev) == minor;
}

void HidrawBus::MarkGone(const std::string& deviceName) {
  {
    std::lock_guard lock(cacheMutex_);
    gone_.insert(deviceName);
  }
  NotifyChange();
}

Result<std::unique_ptr<HidHandle>> HidrawBus::Open(std::string_view path,
                                                   const OpenOptions& options) {
  InterfacePathParts parts;
  if (!SplitInterfacePath(path, parts)) return Fail("not a HID interface path");
  auto record = Describe(parts.node);
  if (record->deviceName.empty() || record->deviceName != parts.deviceName) {
    return Fail("not present", ENODEV);
  }
  if (!record->descriptor) return Fail("report descriptor: " + record->parseError);
  const auto& collections = record->descriptor->collections;
  if (parts.collection >= collections.size() || (!parts.hasCollection && collections.size() > 1)) {
    return Fail("no such collection");
  }

  int flags = O_CLOEXEC | O_NONBLOCK;
  flags |= options.read && options.write ? O_RDWR : options.write ? O_WRONLY : O_RDONLY;
  std::string nodePath = devRoot_ + "/" + parts.node;
  UniqueFd node(open(nodePath.c_str(), flags));
  const int fd = node.get();
  if (fd < 0) {
    int code = errno;
    return Fail(nodePath + ": " + std::strerror(code), code);
  }
  hidraw_devinfo info{};
  if (ioctl(fd, HIDIOCGRAWINFO, &info) < 0) {
    int code = errno;
    return Fail(nodePath + ": HIDIOCGRAWINFO: " + std::strerror(code), code);
  }
  hidraw_report_descriptor descriptor{};
  int size = 0;
  if (ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size < 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
    int code = errno;
    return Fail(nodePath + ": HIDIOCGRDESCSIZE failed", code);
  }
  descriptor.size = static_cast<uint32_t>(size);
  if (ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) {
    int code = errno;
    return Fail(nodePath + ": HIDIOCGRDESC failed", code);
  }
  std::span<const uint8_t> bytes(descriptor.value, descriptor.size);
  std::optional<ReportDescriptor> fresh;
  const ReportDescriptor* layout = &*record->descriptor;
  if (!std::equal(bytes.begin(), bytes.end(), record->descriptorBytes.begin(),
                  record->descriptorBytes.end())) {
    auto parsed = ParseReportDescriptor(bytes);
    if (!parsed || parsed->collections.size() != collections.size()) {
      return Fail(nodePath + ": report descriptor changed");
    }
    fresh = std::move(*parsed);
    layout = &*fresh;
  }
  // The kernel keeps vendor and product as signed 16-bit fields.
  HidAttributes attributes{static_cast<uint16_t>(info.vendor), static_cast<uint16_t>(info.product),
                           record->version};
  return std::unique_ptr<HidHandle>(std::make_unique<HidrawHandle>(
      std::move(node), attributes, layout->collections[parts.collection], layout->usesReportIds,
      [this, name = parts.deviceName] { MarkGone(name); }));
}

std::unique_ptr<HidHandle> AdoptHidrawNode(int fd, const HidAttributes& attributes,
                                           const TopLevelCollection& collection,
                                           bool usesReportIds) {
  return std::make_unique<HidrawHandle>(UniqueFd(fd), attributes, collection, usesReportIds);
}

}  // namespace platform::hid
