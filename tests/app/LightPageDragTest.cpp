// A slider drag on each device's lighting page, as the program runs it (saves
// through the writer thread): every step takes effect from memory, the UI
// thread reading no file, and the devices get the same requests as from a
// round trip through the profile.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LightPageSupport.h"
#include "platform/files/FileRead.h"
#include "storage/CBasicProfiledata.h"

using namespace apptest;

namespace {

class LightPageDragTest : public LightPageTest {
 protected:
  void SetUp() override {
    LightPageTest::SetUp();
    CBasicProfiledata::UseWriterThread(true);
  }
  void TearDown() override {
    platform::SetReadFaultHookForTesting(nullptr);
    CBasicProfiledata::UseWriterThread(false);
    LightPageTest::TearDown();
  }

  // Every request of the drag but live frames, status reads and link checks.
  std::vector<std::vector<uint8_t>> Reports(int kind) {
    std::vector<std::vector<uint8_t>> kept;
    for (const sim::SimRequest& request : Sim(kind)->Requests())
      if (request.command != 0x12 && request.command != 0x1A && request.command != 0xAA)
        kept.push_back(request.raw);
    return kept;
  }

  // Brightness 1..4 then speed 1..3 from a known start; `step` applies one
  // changed record. Returns the requests the device got.
  template <typename Step>
  std::vector<std::vector<uint8_t>> Drag(int kind, Step step) {
    Show(kind, [](LightInfo& info) { info.SelectItem = 1, info.Light = 0, info.Speed = 0; });
    SyncFlag(kind) = 0;
    for (int value = 1; value <= 4; ++value) step(false, value);
    for (int value = 1; value <= 3; ++value) step(true, value);
    return Reports(kind);
  }
};

TEST_F(LightPageDragTest, ReadsNoFileAndSendsWhatTheProfileRoadSends) {
  for (int kind : {DEVKIND_KEYBOARD, DEVKIND_MOUSE, DEVKIND_MOUSEPAD, DEVKIND_HEADSET}) {
    SCOPED_TRACE(kind);
    Select(kind);
    // Reads on this (the UI) thread; the profile writer merges the entry into
    // the file on its own thread, once per coalesced save.
    std::atomic<int> reads = 0;
    const std::thread::id ui = std::this_thread::get_id();
    const std::vector<std::vector<uint8_t>> fromMemory = Drag(kind, [&](bool speed, int value) {
      platform::SetReadFaultHookForTesting([&](const std::string&, platform::FileStep step) {
        reads += step == platform::FileStep::Read && std::this_thread::get_id() == ui;
        return 0;
      });
      if (speed) {
        Panel(kind)->SetSpeed(value);
        window->OnLightSpeedChanged();
      } else {
        Panel(kind)->SetBrightness(value);
        window->OnLightBrightnessChanged();
      }
      platform::SetReadFaultHookForTesting(nullptr);
    });
    EXPECT_EQ(reads, 0);
    const std::vector<std::vector<uint8_t>> throughProfile = Drag(kind, [&](bool speed, int value) {
      CQuillmarUSBDevice& page = *Page(kind);
      LightInfo info = page.GetLightInfo();
      (speed ? info.Speed : info.Light) = static_cast<uint8_t>(value);
      page.SetLightInfo(info);
      page.SaveProfile();
      page.ApplyProfile();
      page.WriteParameters(0, 0, 1, CMainWnd::ScreenWidth(), CMainWnd::ScreenHeight());
    });
    EXPECT_FALSE(fromMemory.empty());
    EXPECT_EQ(fromMemory, throughProfile);
  }
}

}  // namespace
