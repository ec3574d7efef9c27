#include "sim/SimulatedDevices.h"

#include <algorithm>
#include <cstdlib>

#include "sim/SimDescriptors.h"
#include "sim/SimHeadset.h"
#include "sim/SimKeyDevice.h"
#include "sim/SimKeyboard.h"
#include "sim/SimMouse.h"
#include "sim/SimLightingDevice.h"
#include "sim/StateFolder.h"

namespace sim {
namespace {

bool Has(const std::vector<SimulatedKind>& kinds, SimulatedKind kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

SimulatedDevices::SimulatedDevices(const std::vector<SimulatedKind>& kinds,
                                   std::string stateFolder) {
  auto add = [&](std::vector<SimulatedKind> served, SimDevice::Identity identity,
                 const SimKeyDevice::Kind* keys = nullptr) {
    std::unique_ptr<SimDevice> device;
    if (keys == nullptr) {
      device = std::make_unique<SimDevice>(bus_, std::move(identity));
    } else if (*keys == SimKeyDevice::Kind::Keyboard) {
      device = std::make_unique<SimKeyboard>(bus_, std::move(identity));
    } else {
      device = std::make_unique<SimMouse>(bus_, std::move(identity));
    }
    if (!stateFolder.empty()) device->SetStateFolder(stateFolder);
    device->Plug();
    devices_.emplace_back(std::move(served), std::move(device));
  };
  const auto* vendor = &kVendorInterfaceDescriptor;
  // Keyboard and mouse: the cable, the receiver, or both sharing one memory.
  struct Dual {
    SimulatedKind cable, receiver;
    uint16_t productId, receiverProductId;
    bool boot;
    const char* name;
    SimKeyDevice::Kind keys;
  };
  for (const Dual& dual : {Dual{SimulatedKind::Keyboard, SimulatedKind::KeyboardReceiver, 0x505B,
                                0x50EC, true, "keyboard", SimKeyDevice::Kind::Keyboard},
                           Dual{SimulatedKind::Mouse, SimulatedKind::MouseReceiver, 0x7074, 0x221D,
                                false, "mouse", SimKeyDevice::Kind::Mouse}}) {
    bool cable = Has(kinds, dual.cable);
    bool receiver = Has(kinds, dual.receiver);
    if (!cable && !receiver) continue;
    add({dual.cable, dual.receiver},
        {0x320F, dual.productId, static_cast<uint16_t>(receiver ? dual.receiverProductId : 0),
         0x0100, 1, vendor, dual.boot, dual.name, cable},
        &dual.keys);
  }
  auto plug = [&](SimulatedKind kind, std::unique_ptr<SimDevice> device) {
    if (!stateFolder.empty()) device->SetStateFolder(stateFolder);
    device->Plug();
    devices_.emplace_back(std::vector<SimulatedKind>{kind}, std::move(device));
  };
  if (Has(kinds, SimulatedKind::MousePad)) {
    plug(SimulatedKind::MousePad,
         std::make_unique<SimLightingDevice>(
             bus_, SimDevice::Identity{0x320F, 0x1004, 0, 0x0100, 1, vendor, false, "mousepad"}));
  }
  if (Has(kinds, SimulatedKind::Headset)) {
    plug(SimulatedKind::Headset,
         std::make_unique<SimHeadset>(bus_, SimDevice::Identity{0x0C76, 0x1630, 0, 0x0100, 3,
                                                                &kHeadsetDescriptor, false,
                                                                "headset"}));
    chip_ = std::make_unique<SimAudioChip>();
    if (!stateFolder.empty()) chip_->SetStateFolder(stateFolder);
    previousChip_ = platform::audiochip::SetAudioChipLibrary(chip_.get());
  }
  previous_ = platform::hid::SetCurrentHidBus(&bus_);
  if (!stateFolder.empty()) {
    hotplug_ = std::make_unique<HotplugCommandFile>(
        PrepareStateFolder(stateFolder), [this](const HotplugCommand& command) {
          SimDevice* device = Find(command.kind);
          if (device == nullptr) return;
          switch (command.kind) {
            case SimulatedKind::KeyboardReceiver:
            case SimulatedKind::MouseReceiver:
              command.plug ? device->ReplugReceiver() : device->UnplugReceiver();
              break;
            case SimulatedKind::Keyboard:
            case SimulatedKind::Mouse:
              command.plug ? device->ReplugCable() : device->UnplugCable();
              break;
            default:
              command.plug ? device->Replug() : device->Unplug();
          }
        });
  }
}

SimulatedDevices::~SimulatedDevices() {
  hotplug_.reset();
  platform::hid::SetCurrentHidBus(previous_);
  if (chip_) platform::audiochip::SetAudioChipLibrary(previousChip_);
  devices_.clear();
}

std::unique_ptr<SimulatedDevices> SimulatedDevices::FromEnvironment() {
  const char* simulate = std::getenv("TQ580_SIMULATE");
  if (simulate == nullptr) return nullptr;
  std::vector<SimulatedKind> kinds = ParseSimulateSetting(simulate);
  if (kinds.empty()) return nullptr;
  const char* state = std::getenv("TQ580_SIM_STATE");
  return std::make_unique<SimulatedDevices>(kinds, state != nullptr ? state : "");
}

SimDevice* SimulatedDevices::Find(SimulatedKind kind) {
  for (auto& [served, device] : devices_) {
    if (Has(served, kind)) return device.get();
  }
  return nullptr;
}

}  // namespace sim
