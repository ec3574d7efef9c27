#include "platform/hid/HidBus.h"

#include <atomic>
#include <cstdio>

#include "platform/hid/HidrawBus.h"

namespace platform::hid {
namespace {

std::atomic<HidBus*> g_installed{nullptr};

}  // namespace

HidBus& CurrentHidBus() {
  HidBus* installed = g_installed.load(std::memory_order_acquire);
  if (installed != nullptr) return *installed;
  static HidrawBus hidraw;
  return hidraw;
}

HidBus* SetCurrentHidBus(HidBus* bus) {
  return g_installed.exchange(bus, std::memory_order_acq_rel);
}

std::string MakeInterfacePath(uint16_t vendorId, uint16_t productId, int interfaceNumber,
                              size_t collection, size_t collectionCount, std::string_view node,
                              std::string_view deviceName) {
  char markers[64];
  int used = std::snprintf(markers, sizeof markers, "hid#vid_%04x&pid_%04x", vendorId, productId);
  if (interfaceNumber >= 0) {
    used += std::snprintf(markers + used, sizeof markers - static_cast<size_t>(used), "&mi_%02x",
                          interfaceNumber & 0xFF);
  }
  if (collectionCount > 1) {
    std::snprintf(markers + used, sizeof markers - static_cast<size_t>(used), "&col%02zx",
                  (collection + 1) & 0xFF);
  }
  std::string path = markers;
  path += '#';
  path += node;
  path += '#';
  path += deviceName;
  return path;
}

bool SplitInterfacePath(std::string_view path, InterfacePathParts& parts) {
  size_t first = path.find('#');
  if (first == std::string_view::npos || path.substr(0, first) != "hid") return false;
  size_t second = path.find('#', first + 1);
  if (second == std::string_view::npos) return false;
  size_t third = path.find('#', second + 1);
  if (third == std::string_view::npos || third == second + 1 || third + 1 == path.size()) {
    return false;
  }
  std::string_view markers = path.substr(first + 1, second - first - 1);
  parts.node = std::string(path.substr(second + 1, third - second - 1));
  parts.deviceName = std::string(path.substr(third + 1));
  if (parts.node.find('/') != std::string::npos ||
      parts.deviceName.find('/') != std::string::npos || parts.node == "." || parts.node == ".." ||
      parts.deviceName == "." || parts.deviceName == "..") {
    return false;
  }
  parts.collection = 0;
  parts.hasCollection = false;
  size_t col = markers.find("&col");
  if (col != std::string_view::npos) {
    unsigned number = 0;
    size_t i = col + 4;
    size_t digits = 0;
    for (; i < markers.size() && digits < 2; ++i, ++digits) {
      char c = markers[i];
      int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (digit < 0) break;
      number = number * 16 + static_cast<unsigned>(digit);
    }
    if (digits == 0 || number == 0) return false;
    parts.collection = number - 1;
    parts.hasCollection = true;
  }
  return true;
}

}  // namespace platform::hid
