#pragma once

// The main window with the four simulated devices connected, for the
// lighting page tests: pages, panels, simulators and what they were sent.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "SimulatedWindowTest.h"
#include "device/keyboard/KeyboardParameterBlock.h"
#include "panels/CLightControlUI.h"
#include "panels/RegisterPanels.h"
#include "sim/SimDevice.h"

namespace apptest {

using sim::SimulatedKind;

inline constexpr int kBegin = 0x01, kWrite = 0x06, kEnd = 0x02;

class LightPageTest : public SimulatedWindowTest<CMainWnd> {
 protected:
  void SetUp() override {
    SimulatedWindowTest::SetUp();
    RegisterPanelControls();
    devices = std::make_unique<sim::SimulatedDevices>(
        std::vector{SimulatedKind::Keyboard, SimulatedKind::Mouse, SimulatedKind::MousePad,
                    SimulatedKind::Headset},
        "");
    ASSERT_NO_FATAL_FAILURE(CreateMainWindow(MakeWindow()));
    ASSERT_TRUE(PumpUntil([&] {
      for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD, DEVKIND_MOUSEPAD, DEVKIND_HEADSET})
        if (window->KindPages(kind).empty() || !Page(kind)->commandTransport.IsOpen())
          return false;
      return true;
    }));
    for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD, DEVKIND_MOUSEPAD, DEVKIND_HEADSET}) {
      SkipEndSessionPause(*Page(kind));
      // No profile bar in this skin names the profile: name it here, or the
      // page keeps its settings in memory only.
      Page(kind)->SetProfileName("light");
    }
    // The connect timers load the profiles and read the devices first.
    clock->Advance(2000);
    Select(DEVKIND_KEYBOARD);
  }

  // The window the test runs: the program's own, or a subclass that only
  // adds views of its state.
  virtual std::unique_ptr<CMainWnd> MakeWindow() { return std::make_unique<CMainWnd>(); }
  CQuillmarUSBDevice* Page(int kind) { return window->KindPages(kind).at(0); }
  CLightControlUI* Panel(int kind) {
    return dynamic_cast<CLightControlUI*>(Page(kind)->GetLightControl());
  }
  sim::SimDevice* Sim(int kind) {
    switch (kind) {
      case DEVKIND_MOUSE: return devices->Find(SimulatedKind::Mouse);
      case DEVKIND_MOUSEPAD: return devices->Find(SimulatedKind::MousePad);
      case DEVKIND_HEADSET: return devices->Find(SimulatedKind::Headset);
      default: return devices->Find(SimulatedKind::Keyboard);
    }
  }
  // The device-bar position is the kind index.
  void Select(int kind) {
    for (int position = 0; position < 4; ++position)
      window->Devices().ShowDeviceOption(position, true, position == kind);
    ASSERT_EQ(window->GetSelectedDevice(), Page(kind));
  }
  // Commands of the session, without live frames, status reads and link checks.
  std::vector<uint8_t> Commands(int kind) {
    std::vector<uint8_t> kept;
    for (uint8_t command : Sim(kind)->Commands())
      if (command != 0x12 && command != 0x1A && command != 0xAA) kept.push_back(command);
    return kept;
  }
  void ClearRequests() {
    for (int kind : {DEVKIND_MOUSE, DEVKIND_KEYBOARD, DEVKIND_MOUSEPAD, DEVKIND_HEADSET})
      Sim(kind)->ClearRequests();
  }
  uint8_t KeyboardByte(int at) { return Sim(DEVKIND_KEYBOARD)->Memory(at, 1).at(0); }
  std::string ProfileText(int kind) {
    std::ifstream in(Page(kind)->GetProfilePath().str());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool ProfileHas(int kind, const std::string& key, int value) {
    return ProfileText(kind).find("\"" + key + "\" : " + std::to_string(value)) !=
           std::string::npos;
  }
  // Stores and sends a record as a page action would, then forgets the requests.
  void Show(int kind, const std::function<void(LightInfo&)>& change) {
    LightInfo info = Page(kind)->GetLightInfo();
    change(info);
    Page(kind)->SetLightInfo(info);
    Page(kind)->SaveProfile();
    Page(kind)->ApplyProfile();
    Page(kind)->WriteParameters(0, 0, 1, 1920, 1080);
    if (CLightControlUI* panel = Panel(kind)) panel->SetLightInfo(info);
    ClearRequests();
  }
  // The keyboard's device code for a mode, as the block carries it.
  uint8_t KeyboardCodeOf(uint8_t mode) {
    const LightInfo kept = Page(DEVKIND_KEYBOARD)->GetLightInfo();
    Show(DEVKIND_KEYBOARD, [&](LightInfo& info) { info.SelectItem = mode; });
    const uint8_t code = KeyboardByte(KBP_MODE);
    Show(DEVKIND_KEYBOARD, [&](LightInfo& info) { info = kept; });
    return code;
  }
  std::atomic<int>& SyncFlag(int kind) { return Page(kind)->commandTransport.lightSyncFlag; }
};

inline const std::vector<uint8_t> kOneBlock{kBegin, kWrite, kEnd};

// One session that writes the block: begin, its chunks, end. The mouse pad and
// headset may read their own bytes once before a first write.
inline bool IsOneBlockWrite(const std::vector<uint8_t>& commands) {
  size_t at = 0;
  while (at < commands.size() && commands[at] == 0x05) ++at;
  if (commands.size() < at + 3 || commands[at] != kBegin || commands.back() != kEnd) return false;
  for (size_t i = at + 1; i + 1 < commands.size(); ++i)
    if (commands[i] != kWrite) return false;
  return true;
}

}  // namespace apptest
