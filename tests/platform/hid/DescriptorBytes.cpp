#include "tests/platform/hid/DescriptorBytes.h"

#include <fstream>
#include <iterator>
#include <string>

namespace hidtest {
namespace {

std::vector<uint8_t> FixtureDescriptor(const char* node) {
  std::ifstream in(
      std::string(TQ580_SYSFS_FIXTURE) + "/class/hidraw/" + node + "/device/report_descriptor",
      std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

const std::vector<uint8_t> kVendorInterface = FixtureDescriptor("hidraw1");
const std::vector<uint8_t> kBootKeyboard = FixtureDescriptor("hidraw0");
const std::vector<uint8_t> kHeadset = FixtureDescriptor("hidraw2");
const std::vector<uint8_t> kBluetoothMouse = FixtureDescriptor("hidraw3");

}  // namespace hidtest
