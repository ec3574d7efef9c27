#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/tables/SupportedInterfaceTable.h"
#include "device/tables/SupportedModelTable.h"
#include "platform/audiochip/AudioChipLibrary.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/HotplugCommandFile.h"
#include "sim/SimAudioChip.h"
#include "sim/SimDevice.h"
#include "sim/SimulateSetting.h"

namespace sim {

// The simulated-device mode: a simulated bus holding the devices that
// TQ580_SIMULATE names, installed as the program's HID bus while it lives.
// Each is made from its row of the model table; a model asked for on both
// links is one device whose cable and receiver share their memory. As a
// device keeps its memory when unplugged, each starts with the memory its
// state file holds, and from its factory state without one.
class SimulatedDevices {
 public:
  // How the state folder serves: watched by a test (request logs, the audio
  // chip's log and the hotplug command file beside the state files) or as
  // the devices' memory alone.
  enum class StateUse { Watched, MemoryOnly };

  // The kinds to simulate and the folder for state files (empty: none). With
  // a watched state folder, its command file plugs and pulls the devices
  // (HotplugCommandFile). A kind is a row of `models`. A state file that
  // cannot be taken back is kept as <name>.json.<time>.bad and its device
  // starts from its factory state.
  SimulatedDevices(const std::vector<SimulatedKind>& kinds, std::string stateFolder,
                   std::span<const SupportedModel> models = ModelsInUse(),
                   StateUse use = StateUse::Watched);
  ~SimulatedDevices();
  SimulatedDevices(const SimulatedDevices&) = delete;
  SimulatedDevices& operator=(const SimulatedDevices&) = delete;

  // From TQ580_SIMULATE and TQ580_SIM_STATE (watched); without the latter
  // the memory lives in the user's state folder, in simulated/. Null when
  // TQ580_SIMULATE is unset or names nothing.
  static std::unique_ptr<SimulatedDevices> FromEnvironment();

  platform::hid::SimulatedBus& bus() { return bus_; }
  // The device simulating a kind (receiver kinds give their cable twin's device), or null.
  SimDevice* Find(SimulatedKind kind);
  // The headset's audio chip; null without a headset.
  SimAudioChip* Chip() { return chip_.get(); }

 private:
  void Apply(const HotplugCommand& command);

  std::span<const SupportedModel> models_;
  platform::hid::SimulatedBus bus_;
  platform::hid::HidBus* previous_ = nullptr;
  // The headset's audio chip, installed as the program's while it lives.
  std::unique_ptr<SimAudioChip> chip_;
  platform::audiochip::AudioChipLibrary* previousChip_ = nullptr;
  std::vector<std::pair<std::vector<SimulatedKind>, std::unique_ptr<SimDevice>>> devices_;
  // Stopped before the devices go.
  std::unique_ptr<HotplugCommandFile> hotplug_;
};

}  // namespace sim
