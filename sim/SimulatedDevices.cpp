#include "sim/SimulatedDevices.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include "platform/paths/DataFolders.h"
#include "sim/SimDescriptors.h"
#include "sim/SimHeadset.h"
#include "sim/SimKeyDevice.h"
#include "sim/SimKeyboard.h"
#include "sim/SimMouse.h"
#include "sim/SimLightingDevice.h"
#include "sim/StateFolder.h"
#include "storage/ProfileFileSafety.h"

namespace sim {
namespace {

bool Has(const std::vector<SimulatedKind>& kinds, SimulatedKind kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

SimulatedKind KindOfRow(size_t row) { return static_cast<SimulatedKind>(row); }

// The command interface's report descriptor: the vendor interface carries the
// vendor commands next to the system, keyboard and consumer collections; a
// model whose commands ride the consumer page has the headset's.
const std::vector<uint8_t>* DescriptorOf(const SupportedModel& model) {
  return model.command.usagePage == kVendorCommands.usagePage ? &kVendorInterfaceDescriptor
                                                              : &kHeadsetDescriptor;
}

std::unique_ptr<SimDevice> MakeDevice(platform::hid::SimulatedBus& bus, DeviceKind kind,
                                      SimDevice::Identity identity) {
  switch (kind) {
    case DEVKIND_KEYBOARD: return std::make_unique<SimKeyboard>(bus, std::move(identity));
    case DEVKIND_MOUSE: return std::make_unique<SimMouse>(bus, std::move(identity));
    case DEVKIND_HEADSET: return std::make_unique<SimHeadset>(bus, std::move(identity));
    case DEVKIND_MOUSEPAD: break;
  }
  return std::make_unique<SimLightingDevice>(bus, std::move(identity));
}

// A device with the memory its state file in `folder` holds. A state file
// that cannot be taken back is kept aside and the device made anew; one that
// cannot be kept is left as it is and never written over.
std::unique_ptr<SimDevice> WithSavedMemory(const std::function<std::unique_ptr<SimDevice>()>& make,
                                           const std::string& folder,
                                           StateFolderUse use) {
  std::unique_ptr<SimDevice> device = make();
  const std::string path = PrepareStateFolder(folder) + device->Name() + ".json";
  // A link, a pipe or a folder in the file's place is the user's: neither
  // read nor written.
  if (StateFileRefused(path)) {
    use.writeState = false;
    device->SetStateFolder(folder, use);
    return device;
  }
  StoredDocument saved = ReadStoredDocument(path);
  if (saved.state == StoredDocument::State::Parsed && !device->RestoreState(saved.root)) {
    saved.state = StoredDocument::State::Damaged;
    saved.reason = "not this simulator's memory";
  }
  if (saved.Damaged()) {
    if (use.writeState) use.writeState = KeepBadCopy(path, saved.reason);
    device = make();
  }
  device->SetStateFolder(folder, use);
  return device;
}

}  // namespace

SimulatedDevices::SimulatedDevices(const std::vector<SimulatedKind>& kinds,
                                   std::string stateFolder,
                                   std::span<const SupportedModel> models, StateUse use)
    : models_(models) {
  stateFolder = PrepareStateFolder(std::move(stateFolder));
  // An unusable folder is told once and nothing is written there; the
  // memory it holds is still read.
  const bool usable = !stateFolder.empty() && StateFolderUsable(stateFolder);
  const bool watched = usable && use == StateUse::Watched;
  for (size_t row = 0; row < models.size(); ++row) {
    const SupportedModel& model = models[row];
    const std::optional<size_t> twin = TwinRow(models, row);
    // A receiver is its cable twin's device: both links share one memory.
    if (model.link == ModelLink::Receiver && twin) continue;
    const bool cable = Has(kinds, KindOfRow(row));
    const bool receiver = twin && Has(kinds, KindOfRow(*twin));
    if (!cable && !receiver) continue;
    std::vector<SimulatedKind> served{KindOfRow(row)};
    if (twin) served.push_back(KindOfRow(*twin));
    const uint16_t receiverId = receiver ? models[*twin].productId : 0;
    const SimDevice::Identity identity{model.vendorId,
                                       model.productId,
                                       receiverId,
                                       0x0100,
                                       model.interfaceNumber,
                                       DescriptorOf(model),
                                       model.kind == DEVKIND_KEYBOARD,
                                       model.displayName,
                                       cable};
    auto make = [&] { return MakeDevice(bus_, model.kind, identity); };
    std::unique_ptr<SimDevice> device =
        stateFolder.empty() ? make() : WithSavedMemory(make, stateFolder, {watched, usable});
    device->Plug();
    devices_.emplace_back(std::move(served), std::move(device));
    if (model.kind == DEVKIND_HEADSET && !chip_) {
      chip_ = std::make_unique<SimAudioChip>();
      if (watched) chip_->SetStateFolder(stateFolder);
      previousChip_ = platform::audiochip::SetAudioChipLibrary(chip_.get());
    }
  }
  previous_ = platform::hid::SetCurrentHidBus(&bus_);
  if (watched) {
    hotplug_ = std::make_unique<HotplugCommandFile>(
        stateFolder,
        [this](const HotplugCommand& command) { Apply(command); });
  }
}

void SimulatedDevices::Apply(const HotplugCommand& command) {
  SimDevice* device = Find(command.kind);
  const size_t row = static_cast<size_t>(command.kind);
  if (device == nullptr || row >= models_.size()) return;
  if (!TwinRow(models_, row)) {
    command.plug ? device->Replug() : device->Unplug();
  } else if (models_[row].link == ModelLink::Receiver) {
    command.plug ? device->ReplugReceiver() : device->UnplugReceiver();
  } else {
    command.plug ? device->ReplugCable() : device->UnplugCable();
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
  if (state != nullptr && state[0] != '\0') return std::make_unique<SimulatedDevices>(kinds, state);
  const std::string home = platform::GetUserStateFolder();
  return std::make_unique<SimulatedDevices>(kinds, home.empty() ? home : home + "simulated/",
                                            ModelsInUse(), StateUse::MemoryOnly);
}

SimDevice* SimulatedDevices::Find(SimulatedKind kind) {
  for (auto& [served, device] : devices_) {
    if (Has(served, kind)) return device.get();
  }
  return nullptr;
}

}  // namespace sim
