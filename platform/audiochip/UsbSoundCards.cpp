#include "platform/audiochip/UsbSoundCards.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/files/DirectoryListing.h"

namespace platform::audiochip {
namespace {

namespace fs = std::filesystem;

std::optional<uint16_t> ReadHexId(const fs::path& file) {
  std::ifstream in(file);
  std::string text;
  if (!(in >> text)) return std::nullopt;
  uint16_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The USB device folder above a sysfs device: the first one with idVendor.
std::optional<fs::path> UsbDeviceOf(const fs::path& device) {
  std::error_code error;
  fs::path folder = fs::canonical(device, error);
  if (error) return std::nullopt;
  for (; !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
    if (fs::exists(folder / "idVendor", error)) return folder;
  }
  return std::nullopt;
}

}  // namespace

std::set<int> UsbSoundCards(uint16_t vendorId, uint16_t productId, const std::string& sysfsRoot) {
  std::set<fs::path> usbDevices;
  std::error_code error;
  for (const fs::path& node : ListDirectory(fs::path(sysfsRoot) / "class/hidraw", error)) {
    auto usb = UsbDeviceOf(node / "device");
    if (!usb || ReadHexId(*usb / "idVendor") != vendorId ||
        ReadHexId(*usb / "idProduct") != productId) {
      continue;
    }
    usbDevices.insert(*usb);
  }
  std::set<int> cards;
  if (usbDevices.empty()) return cards;
  for (const fs::path& entry : ListDirectory(fs::path(sysfsRoot) / "class/sound", error)) {
    const std::string name = entry.filename().string();
    if (name.rfind("card", 0) != 0) continue;
    int number = 0;
    const auto [end, parseError] =
        std::from_chars(name.data() + 4, name.data() + name.size(), number);
    if (parseError != std::errc() || end != name.data() + name.size()) continue;
    auto usb = UsbDeviceOf(entry / "device");
    if (usb && usbDevices.count(*usb) != 0) cards.insert(number);
  }
  return cards;
}

}  // namespace platform::audiochip
