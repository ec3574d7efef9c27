#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "controls/RegisterControls.h"
#include "device/RegisterDevicePages.h"
#include "device/keyboard/CQuillmarKeyboardDevice.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "platform/hid/SimulatedBus.h"
#include "sim/SimDescriptors.h"
#include "sim/SimKeyboard.h"

// Markup of a keyboard page with key buttons 0-125 in its key picture and
// `extra` after the picture.
inline std::string KeyboardPageMarkup(const std::string& extra) {
  std::string markup =
      "<Window><QuillmarKeyboardDevice name=\"page\"><SelectPanel "
      "name=\"keyboard_device_key_light\">";
  for (int i = 0; i < 126; ++i) {
    markup += "<DeviceKeyButton name=\"key_" + std::to_string(i) + "\" userdata=\"light_" +
              std::to_string(i) + "\"/>";
  }
  return markup + "</SelectPanel>" + extra + "</QuillmarKeyboardDevice></Window>";
}

// A keyboard page built from markup on the keyboard simulator's cable, set up
// as the shell does, with its tables read and its profile loaded; its data
// folder lies on tmpfs (/dev/shm) unless TQ580_BENCH_DIR names another parent
// folder. `prepare` runs on the simulator and the user data folder before the
// page connects.
class SimulatedKeyboardPage {
 public:
  using Prepare = std::function<void(sim::SimKeyboard&, const std::string& userFolder)>;

  SimulatedKeyboardPage(const std::string& markup, DuiLib::IDialogBuilderCallback* callback,
                        const Prepare& prepare = {}) {
    const char* parent = std::getenv("TQ580_BENCH_DIR");
    std::string pattern = std::string(parent ? parent : "/dev/shm") + "/tq580-bench-XXXXXX";
    folder_ = ::mkdtemp(pattern.data()) ? pattern + "/" : "/tmp/";
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    previousBus_ = platform::hid::SetCurrentHidBus(&bus_);
    keyboard_ = std::make_unique<sim::SimKeyboard>(
        bus_, sim::SimDevice::Identity{0x320F, 0x505B, 0, 0x0100, 1,
                                       &sim::kVendorInterfaceDescriptor, false, "keyboard"});
    keyboard_->Plug();

    DuiLib::RegisterCustomControls();
    RegisterDevicePages();
    DuiLib::CDialogBuilder builder;
    manager_.AttachDialog(
        builder.Create(DuiLib::CDuiString(markup), nullptr, callback, &manager_));
    page_ = dynamic_cast<CQuillmarKeyboardDevice*>(manager_.FindControl("page"));
    CQuillmarUSBDevice::PageSetup setup;
    setup.pageXml = "XML/DeviceXml/keyboarddevice.xml";
    setup.keyCount = 170;
    setup.ledCount = 170;
    setup.profileName = "bench";
    setup.kindName = "keyboard";
    setup.lightConfigName = "ovrin_light";
    page_->SetUpPage(setup);
    if (prepare) prepare(*keyboard_, page_->GetUserDataFolder().str());

    CHidTransport& transport = page_->commandTransport;
    transport.cableInterface.OpenHidDevice(keyboard_->CablePaths().at(3), true, true, true, false);
    transport.SetLinkMode(1);
    transport.SetOpen(1);
    page_->ReadDeviceTables(0);
    page_->LoadProfile();
  }
  ~SimulatedKeyboardPage() {
    page_->commandTransport.CloseInterfaces();
    platform::hid::SetCurrentHidBus(previousBus_);
    std::filesystem::remove_all(folder_);
  }
  SimulatedKeyboardPage(const SimulatedKeyboardPage&) = delete;
  SimulatedKeyboardPage& operator=(const SimulatedKeyboardPage&) = delete;

  CQuillmarKeyboardDevice& page() { return *page_; }
  sim::SimKeyboard& device() { return *keyboard_; }
  size_t Requests() const { return keyboard_->Requests().size(); }

 private:
  std::string folder_;
  platform::hid::SimulatedBus bus_;
  platform::hid::HidBus* previousBus_ = nullptr;
  std::unique_ptr<sim::SimKeyboard> keyboard_;
  DuiLib::CPaintManagerUI manager_;
  CQuillmarKeyboardDevice* page_ = nullptr;
};
