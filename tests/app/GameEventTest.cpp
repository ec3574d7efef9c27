// Game events on an offscreen main window with a simulated keyboard: the
// game's mode reaches the device and the profile, and five seconds after the
// last event the mode saved by Game_Start comes back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SimulatedWindowTest.h"
#include "device/keyboard/KeyboardParameterBlock.h"
#include "messages/AppMessages.h"
#include "sim/SimDevice.h"

using namespace apptest;
using sim::SimulatedKind;

namespace {

class GameEventTest : public SimulatedWindowTest<CMainWnd> {
 protected:
  void SetUp() override {
    SimulatedWindowTest::SetUp();
    devices = std::make_unique<sim::SimulatedDevices>(std::vector{SimulatedKind::Keyboard}, "");
    ASSERT_NO_FATAL_FAILURE(CreateMainWindow());
    ASSERT_TRUE(PumpUntil([&] {
      CQuillmarUSBDevice* selected = window->GetSelectedDevice();
      return selected != nullptr && selected->commandTransport.IsOpen();
    }));
    page = window->GetSelectedDevice();
    SkipEndSessionPause(*page);
    // This skin has no profile bar to name the profile: name it here, or the
    // page keeps its settings in memory only.
    page->SetProfileName("game");
    // The connect timer loads the profile and reads the device first.
    clock->Advance(2000);
  }

  // The lighting the device shows now, stored and sent as a page action would.
  void ShowMode(uint8_t mode) {
    LightInfo info = page->GetLightInfo();
    info.SelectItem = mode;
    page->SetLightInfo(info);
    page->SaveProfile();
    page->WriteParameters(0, 0, 1, 1920, 1080);
  }
  // The mode byte of profile 0's parameter block in the simulator.
  uint8_t DeviceModeByte() {
    return devices->Find(SimulatedKind::Keyboard)->Memory(KBP_MODE, 1).at(0);
  }
  // The mode byte the device holds for `mode`, as a page action sends it.
  uint8_t DeviceByteOf(uint8_t mode) {
    const LightInfo kept = page->GetLightInfo();
    ShowMode(mode);
    const uint8_t code = DeviceModeByte();
    page->SetLightInfo(kept);
    page->SaveProfile();
    page->WriteParameters(0, 0, 1, 1920, 1080);
    return code;
  }
  std::string ProfileText() {
    std::ifstream in(page->GetProfilePath().str());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Game(UINT msg, WPARAM kind, LPARAM mode) { ::SendMessage(hwnd, msg, kind, mode); }

  CQuillmarUSBDevice* page = nullptr;
};

TEST_F(GameEventTest, StartThenKillShowTheirModesAndFiveSecondsAfterTheLastTheSavedOneReturns) {
  struct Case {
    const char* name;
    uint8_t before, restored;
  } cases[] = {{"mode 3 comes back", 3, 3}, {"mode 0 comes back as 1", 0, 1}, {"mode 25 comes back as 1", 25, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint8_t startByte = DeviceByteOf(7), killByte = DeviceByteOf(2);
    const uint8_t restoredByte = DeviceByteOf(c.restored);
    ShowMode(c.before);
    page->commandTransport.SetLightSyncFlag(1);

    Game(Game_Start, 0, 0x1207);  // only the low byte is the mode
    EXPECT_EQ(page->GetLightInfo().SelectItem, 7);
    EXPECT_EQ(page->GetLightInfo().OldLedmode, c.restored);
    EXPECT_EQ(page->commandTransport.lightSyncFlag.load(), 0);
    EXPECT_EQ(DeviceModeByte(), startByte);
    clock->Advance(3000);
    Game(Game_Kill, 1, 2);  // within five seconds: the timer starts again
    EXPECT_EQ(page->GetLightInfo().SelectItem, 2);
    EXPECT_EQ(page->GetLightInfo().OldLedmode, c.restored);  // kind 1 keeps the saved mode
    EXPECT_EQ(DeviceModeByte(), killByte);
    clock->Advance(4999);
    EXPECT_EQ(page->GetLightInfo().SelectItem, 2);
    clock->Advance(1);
    EXPECT_EQ(page->GetLightInfo().SelectItem, c.restored);
    EXPECT_EQ(DeviceModeByte(), restoredByte);
    const std::string profile = ProfileText();
    EXPECT_NE(profile.find("\"SelectItem\" : " + std::to_string(c.restored)), std::string::npos)
        << profile;
  }
}

TEST_F(GameEventTest, KindThreeAndUnknownModesChangeNothingButTheRestoreStillRuns) {
  ShowMode(4);
  const uint8_t fourByte = DeviceModeByte();
  Game(Game_Start, 0, 99);  // no keyboard mode 99: only the saved mode is kept
  EXPECT_TRUE(trace.Contains("is not a lighting mode"));
  EXPECT_EQ(page->GetLightInfo().SelectItem, 4);
  EXPECT_EQ(page->GetLightInfo().OldLedmode, 4);
  EXPECT_EQ(DeviceModeByte(), fourByte);

  LightInfo info = page->GetLightInfo();
  info.OldLedmode = 6;
  page->SetLightInfo(info);
  Game(Game_Death, 3, 9);  // kind 3: nothing but the timer
  EXPECT_EQ(page->GetLightInfo().SelectItem, 4);
  clock->Advance(5000);
  EXPECT_EQ(page->GetLightInfo().SelectItem, 6);  // the saved byte written back
  EXPECT_NE(DeviceModeByte(), fourByte);
}

// With the device's pause after a session in force, events that come faster
// than the device takes sessions are written once, newest first, when the
// pause is over; the UI thread never waits for it.
TEST_F(GameEventTest, EventsWithinTheDevicesPauseAreWrittenOnceWithTheNewestMode) {
  const uint8_t killByte = DeviceByteOf(2), deathByte = DeviceByteOf(9);
  const uint8_t startByte = DeviceByteOf(7);
  ShowMode(4);
  CHidTransport::Timeouts timeouts = page->commandTransport.GetTimeouts();
  timeouts.endSessionPauseMs = 10;
  page->commandTransport.SetTimeouts(timeouts);
  clock->Advance(10);
  sim::SimDevice* keyboard = devices->Find(SimulatedKind::Keyboard);
  auto sessions = [&] {
    int begun = 0;
    for (const sim::SimRequest& r : keyboard->Requests()) begun += r.command == 0x01;
    return begun;
  };
  keyboard->ClearRequests();

  Game(Game_Start, 0, 7);  // the device is ready: written at once
  EXPECT_EQ(DeviceModeByte(), startByte);
  EXPECT_EQ(sessions(), 1);
  const uint64_t sent = clock->NowMs();
  Game(Game_Kill, 1, 2);
  Game(Game_Death, 2, 9);
  EXPECT_EQ(clock->NowMs(), sent);  // nothing waited for the pause
  EXPECT_EQ(page->GetLightInfo().SelectItem, 9);
  EXPECT_EQ(DeviceModeByte(), startByte);
  EXPECT_EQ(sessions(), 1);
  clock->Advance(9);
  EXPECT_EQ(sessions(), 1);
  clock->Advance(1);
  EXPECT_EQ(DeviceModeByte(), deathByte);
  EXPECT_EQ(sessions(), 2);
  EXPECT_NE(killByte, deathByte);
}

// A device lost while its game lighting waits gets nothing and nothing waits.
TEST_F(GameEventTest, WaitingLightingOfALostDeviceIsDropped) {
  CHidTransport::Timeouts timeouts = page->commandTransport.GetTimeouts();
  timeouts.endSessionPauseMs = 10;
  page->commandTransport.SetTimeouts(timeouts);
  ShowMode(4);
  Game(Game_Start, 0, 7);  // within the pause after ShowMode's session
  sim::SimDevice* keyboard = devices->Find(SimulatedKind::Keyboard);
  keyboard->ClearRequests();
  keyboard->Unplug();
  ASSERT_TRUE(PumpUntil([&] { return window->GetSelectedDevice() == nullptr; }));
  clock->Advance(50);
  EXPECT_TRUE(keyboard->Requests().empty());
}

// While suspended the window drops a game's events; after the resume they act.
TEST_F(GameEventTest, EventsWhileSuspendedAreDropped) {
  const uint8_t startByte = DeviceByteOf(7);
  ShowMode(4);
  const uint8_t fourByte = DeviceModeByte();
  ::SendMessage(hwnd, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
  Game(Game_Start, 0, 7);
  EXPECT_EQ(page->GetLightInfo().SelectItem, 4);
  EXPECT_EQ(DeviceModeByte(), fourByte);

  ::SendMessage(hwnd, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
  Game(Game_Start, 0, 7);
  EXPECT_EQ(page->GetLightInfo().SelectItem, 7);
  EXPECT_EQ(DeviceModeByte(), startByte);
}

TEST_F(GameEventTest, WithoutASelectedDeviceOnlyTheTimerRuns) {
  ShowMode(5);
  devices->Find(SimulatedKind::Keyboard)->Unplug();
  ASSERT_TRUE(PumpUntil([&] { return window->GetSelectedDevice() == nullptr; }));
  Game(Game_Start, 0, 7);
  EXPECT_EQ(page->GetLightInfo().SelectItem, 5);
  clock->Advance(5000);
  EXPECT_EQ(page->GetLightInfo().SelectItem, 5);
}

// A headset whose transport is open but whose connect timer has not run yet
// holds no profile: a game event then would send an empty (black) lighting
// block and keep a mode for the restore that the user never chose.
class HeadsetGameEventTest : public SimulatedWindowTest<CMainWnd> {
 protected:
  void SetUp() override {
    SimulatedWindowTest::SetUp();
    devices = std::make_unique<sim::SimulatedDevices>(std::vector{SimulatedKind::Headset}, "");
    ASSERT_NO_FATAL_FAILURE(CreateMainWindow());
    ASSERT_TRUE(PumpUntil([&] {
      CQuillmarUSBDevice* selected = window->GetSelectedDevice();
      return selected != nullptr && selected->commandTransport.IsOpen();
    }));
    page = window->GetSelectedDevice();
    SkipEndSessionPause(*page);
    page->SetProfileName("game");
  }
  std::vector<uint8_t> LightingBlock() {
    return devices->Find(SimulatedKind::Headset)->Memory(0, 4 * 64);
  }

  CQuillmarUSBDevice* page = nullptr;
};

TEST_F(HeadsetGameEventTest, EventsBeforeTheFirstConnectionFinishedLeaveTheDeviceAlone) {
  ASSERT_FALSE(page->IsConnectionFinished());
  const std::vector<uint8_t> before = LightingBlock();
  ::SendMessage(hwnd, Game_Start, 0, 3);
  ::SendMessage(hwnd, Game_Kill, 1, 4);
  EXPECT_EQ(LightingBlock(), before);
  EXPECT_EQ(trace.Count("dropped: the selected device is still connecting"), 2u);

  // The connection finishes with the profile; no restore was armed by the
  // dropped events, so the loaded mode stays.
  clock->Advance(7000);
  ASSERT_TRUE(page->IsConnectionFinished());
  const LightInfo loaded = page->GetLightInfo();
  const std::vector<uint8_t> connected = LightingBlock();
  clock->Advance(5000);
  EXPECT_EQ(page->GetLightInfo().SelectItem, loaded.SelectItem);
  EXPECT_EQ(LightingBlock(), connected);

  // From now on events act, and the mode kept for the restore is the
  // loaded profile's.
  const uint8_t mode = loaded.SelectItem == 3 ? 4 : 3;
  ::SendMessage(hwnd, Game_Start, 0, mode);
  EXPECT_EQ(page->GetLightInfo().SelectItem, mode);
  EXPECT_EQ(page->GetLightInfo().OldLedmode,
            loaded.SelectItem == 0 || loaded.SelectItem > 20 ? 1 : loaded.SelectItem);
  EXPECT_NE(LightingBlock(), connected);
}

}  // namespace
