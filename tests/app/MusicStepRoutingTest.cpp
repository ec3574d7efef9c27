// The main window's music step without a window: which device gets levels
// and host colours, and which index or list makes no call at all.
#include <gtest/gtest.h>

#include <vector>

#include "app/CMainWnd.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/tables/DeviceTypes.h"

namespace {

class LevelsPage : public CQuillmarUSBDevice {
 public:
  struct Call {
    int count;
    int first;
  };
  std::vector<Call> levels;
  std::vector<std::vector<int>> bands;
  void SetMusicLevels(const int* values, int count) override { levels.push_back({count, values[0]}); }
  void SetMusicBands(const int* values, int count) override { bands.emplace_back(values, values + count); }
};

class MusicWindow : public CMainWnd {
 public:
  void Connect(int type) {
    DeviceMatchEntry entry;
    entry.deviceType = static_cast<uint16_t>(type);
    entry.connected = 1;
    m_DeviceEntries.push_back(entry);
  }
  void Frame(int value) {
    const std::vector<int32_t> frame(500, value);
    Music().ReceiveSpectrum(frame.data(), static_cast<uint32_t>(frame.size() * sizeof(int32_t)));
    OnAudioSpectrum();
  }
  void Bands(std::vector<int> values) {
    Music().ReceiveBands(values.data(), static_cast<uint32_t>(values.size() * sizeof(int)));
    OnHostColorData();
  }
  std::vector<CQuillmarUSBDevice*>& Keyboards() { return m_KeyboardDevices; }
  std::vector<CQuillmarUSBDevice*>& Mice() { return m_MouseDevices; }
  int& KeyboardIndex() { return m_nSelectedKeyboard; }
  int& MouseIndex() { return m_nSelectedMouse; }
  ~MusicWindow() override {
    m_KeyboardDevices.clear();
    m_MouseDevices.clear();
  }
};

TEST(MusicStepRoutingTest, TheSelectedKeyboardGetsLevelsEveryThirdFrameAndABadIndexNone) {
  struct Case {
    const char* name;
    int keyboardIndex;
    size_t calls;
  } const cases[] = {{"selected keyboard", 0, 3}, {"no selection", -1, 0}, {"index past the list", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelsPage keyboard;
    MusicWindow window;
    window.Keyboards().push_back(&keyboard);
    window.KeyboardIndex() = c.keyboardIndex;
    window.Connect(DEVTYPE_KEYBOARD);
    for (int frame = 1; frame <= 9; ++frame) window.Frame(frame % 2 ? 0 : 400);
    ASSERT_EQ(keyboard.levels.size(), c.calls);
    for (const LevelsPage::Call& call : keyboard.levels) EXPECT_EQ(call.count, 500);
  }
}

TEST(MusicStepRoutingTest, AMouseGetsTheBufferFromItsSecondEntry) {
  LevelsPage mouse;
  MusicWindow window;
  window.Mice().push_back(&mouse);
  window.MouseIndex() = 0;
  window.Connect(DEVTYPE_MOUSE_RECEIVER);
  window.Frame(0);
  window.Frame(0);
  window.Frame(800);  // band 1 of the mouse: (0 + 4 x 800) / 4
  ASSERT_EQ(mouse.levels.size(), 1u);
  EXPECT_EQ(mouse.levels[0].count, 499);
  EXPECT_EQ(mouse.levels[0].first, 800);
}

TEST(MusicStepRoutingTest, HostColoursGoToTheFirstKeyboardOnlyWhenThereIsOne) {
  MusicWindow window;
  window.Bands({1, 2, 3, 4, 5, 6});  // no keyboard: no call, no crash
  window.Frame(100);                 // no connected entry: only the previous frame changes
  EXPECT_EQ(window.Music().MusicStep().Previous()[7], 100);
  LevelsPage first, second;
  window.Keyboards() = {&first, &second};
  window.Bands({255, 128, 0, -1, 5, 6});
  ASSERT_EQ(first.bands.size(), 1u);
  EXPECT_EQ(first.bands[0], (std::vector<int>{255, 128, 0, -1, 5, 6}));
  EXPECT_TRUE(second.bands.empty());
}

}  // namespace
