#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/hid/HidBus.h"

namespace platform::hid {

// HID interfaces through the kernel's hidraw nodes, found in sysfs. The
// roots are parameters so tests can hand in a fixture tree.
class HidrawBus final : public HidBus {
 public:
  explicit HidrawBus(std::string sysfsRoot = "/sys", std::string devRoot = "/dev");
  ~HidrawBus() override;

  Result<std::vector<std::string>> Enumerate() override;
  Result<std::unique_ptr<HidHandle>> Open(std::string_view path,
                                          const OpenOptions& options) override;
  bool IsPresent(std::string_view path) override;

  struct DeviceRecord;

 private:
  std::shared_ptr<const DeviceRecord> Describe(const std::string& node);
  std::shared_ptr<DeviceRecord> Load(const std::string& node, const std::filesystem::path& link);

  // A handle found its device gone (ENODEV): that device name is never present again.
  void MarkGone(const std::string& deviceName);

  std::string sysfsRoot_;
  std::string devRoot_;
  std::mutex cacheMutex_;
  // By node and HID device name: a replugged device gets a new name.
  std::map<std::string, std::shared_ptr<const DeviceRecord>> cache_;
  std::set<std::string> gone_;
};

// A handle over an already open hidraw-like file descriptor (it takes the
// descriptor over): the node's reads, writes and cancel without sysfs. Tests
// pass one end of a SOCK_SEQPACKET pair, which keeps report boundaries.
std::unique_ptr<HidHandle> AdoptHidrawNode(int fd, const HidAttributes& attributes,
                                           const TopLevelCollection& collection,
                                           bool usesReportIds);

}  // namespace platform::hid
