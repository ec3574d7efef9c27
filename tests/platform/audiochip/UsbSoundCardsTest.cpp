#include "platform/audiochip/UsbSoundCards.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A sysfs tree: the headset (one USB device with HID and audio interfaces),
// a second USB device with another card and hidraw node, and a PCI card.
TEST(UsbSoundCardsTest, FindsTheCardsOnTheHeadsetsUsbDevice) {
  testsupport::TempFolder sys;
  auto usbDevice = [&](const std::string& path, const char* vendor, const char* product) {
    fs::create_directories(sys / path);
    sys.WriteFile(path + "/idVendor", std::string(vendor) + "\n");
    sys.WriteFile(path + "/idProduct", std::string(product) + "\n");
  };
  auto link = [&](const std::string& from, const std::string& to) {
    fs::create_directories(sys / to);
    fs::create_directories((sys / from).parent_path());
    fs::create_directory_symlink(sys / to, sys / from);
  };
  usbDevice("devices/usb1/1-1", "0c76", "1630");
  link("class/hidraw/hidraw2/device", "devices/usb1/1-1/1-1:1.3/0003:0C76:1630.0001");
  link("class/sound/card3/device", "devices/usb1/1-1/1-1:1.0");
  usbDevice("devices/usb1/1-2", "046d", "0a44");
  link("class/hidraw/hidraw0/device", "devices/usb1/1-2/1-2:1.3/0003:046D:0A44.0002");
  link("class/sound/card1/device", "devices/usb1/1-2/1-2:1.0");
  link("class/sound/card0/device", "devices/pci0000:00/0000:00:1f.3");
  fs::create_directories(sys / "class/sound/controlC3");

  EXPECT_EQ(platform::audiochip::UsbSoundCards(0x0C76, 0x1630, sys.path().string()),
            std::set<int>{3});
  EXPECT_EQ(platform::audiochip::UsbSoundCards(0x046D, 0x0A44, sys.path().string()),
            std::set<int>{1});
  EXPECT_TRUE(platform::audiochip::UsbSoundCards(0x0C76, 0x1631, sys.path().string()).empty());
  EXPECT_TRUE(platform::audiochip::UsbSoundCards(0x0C76, 0x1630, (sys / "none").string()).empty());
}

}  // namespace
