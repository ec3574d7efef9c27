// The music step of the music lighting group without a window: which device
// gets levels and host colours, and which index or list makes no call at all.
#include <gtest/gtest.h>

#include <vector>

#include "app/MusicLighting.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/tables/DeviceKindTable.h"
#include "device/tables/DeviceTypes.h"
#include "dui/core/CPaintManagerUI.h"

namespace {

class LevelsPage : public CQuillmarUSBDevice {
 public:
  struct Call {
    int count;
    int first;
  };
  std::vector<Call> levels;
  std::vector<std::vector<int>> bands;
  void SetMusicLevels(const int* values, int count) override {
    levels.push_back({count, values[0]});
  }
  void SetMusicBands(const int* values, int count) override {
    bands.emplace_back(values, values + count);
  }
};

// What the music step asks of the window: its entries, page lists and
// selection, here set by the test.
class MusicOwner : public MusicLighting::Owner {
 public:
  CQuillmarUSBDevice* GetSelectedDevice() override { return nullptr; }
  DuiLib::CPaintManagerUI& Skin() override { return skin_; }
  HWND OwnerHandle() const override { return nullptr; }
  int GetDPI() const override { return 96; }
  const std::vector<DeviceMatchEntry>& DeviceEntries() const override { return entries_; }
  const std::vector<CQuillmarUSBDevice*>& KindPages(int kind) const override {
    return kind == DEVKIND_KEYBOARD ? keyboards : kind == DEVKIND_MOUSE ? mice : none_;
  }
  int GetSelectedKeyboardIndex() const override { return keyboardIndex; }
  int GetSelectedMouseIndex() const override { return mouseIndex; }
  std::string GetDefaultDataFolder() const override { return {}; }
  std::string GetUserDataFolder() const override { return {}; }

  void Connect(int type) {
    DeviceMatchEntry entry;
    entry.deviceType = static_cast<uint16_t>(type);
    entry.connected = 1;
    entries_.push_back(entry);
  }

  std::vector<CQuillmarUSBDevice*> keyboards;
  std::vector<CQuillmarUSBDevice*> mice;
  int keyboardIndex = -1;
  int mouseIndex = -1;

 private:
  DuiLib::CPaintManagerUI skin_;
  std::vector<DeviceMatchEntry> entries_;
  std::vector<CQuillmarUSBDevice*> none_;
};

// The music lighting group over that owner, fed as the copy-data routing feeds it.
struct MusicRouting : MusicOwner {
  MusicLighting music{*this};
  void Frame(int value) {
    const std::vector<int32_t> frame(500, value);
    music.ReceiveSpectrum(frame.data(), static_cast<uint32_t>(frame.size() * sizeof(int32_t)));
    music.OnAudioSpectrum();
  }
  void Bands(std::vector<int> values) {
    music.ReceiveBands(values.data(), static_cast<uint32_t>(values.size() * sizeof(int)));
    music.OnHostColorData();
  }
};

TEST(MusicStepRoutingTest, TheSelectedKeyboardGetsLevelsEveryThirdFrameAndABadIndexNone) {
  struct Case {
    const char* name;
    int keyboardIndex;
    size_t calls;
  } const cases[] = {
      {"selected keyboard", 0, 3}, {"no selection", -1, 0}, {"index past the list", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelsPage keyboard;
    MusicRouting routing;
    routing.keyboards.push_back(&keyboard);
    routing.keyboardIndex = c.keyboardIndex;
    routing.Connect(DEVTYPE_KEYBOARD);
    for (int frame = 1; frame <= 9; ++frame) routing.Frame(frame % 2 ? 0 : 400);
    ASSERT_EQ(keyboard.levels.size(), c.calls);
    for (const LevelsPage::Call& call : keyboard.levels) EXPECT_EQ(call.count, 500);
  }
}

TEST(MusicStepRoutingTest, AMouseGetsTheBufferFromItsSecondEntry) {
  LevelsPage mouse;
  MusicRouting routing;
  routing.mice.push_back(&mouse);
  routing.mouseIndex = 0;
  routing.Connect(DEVTYPE_MOUSE_RECEIVER);
  routing.Frame(0);  // the first frame sends at once
  routing.Frame(0);
  routing.Frame(0);
  routing.Frame(800);  // band 1 of the mouse: (0 + 4 x 800) / 4
  ASSERT_EQ(mouse.levels.size(), 2u);
  EXPECT_EQ(mouse.levels[1].count, 499);
  EXPECT_EQ(mouse.levels[1].first, 800);
}

TEST(MusicStepRoutingTest, HostColoursGoToTheFirstKeyboardOnlyWhenThereIsOne) {
  MusicRouting routing;
  routing.Bands({1, 2, 3, 4, 5, 6});  // no keyboard: no call, no crash
  routing.Frame(100);                 // no connected entry: only the previous frame changes
  EXPECT_EQ(routing.music.MusicStep().Previous()[7], 100);
  LevelsPage first, second;
  routing.keyboards = {&first, &second};
  routing.Bands({255, 128, 0, -1, 5, 6});
  ASSERT_EQ(first.bands.size(), 1u);
  EXPECT_EQ(first.bands[0], (std::vector<int>{255, 128, 0, -1, 5, 6}));
  EXPECT_TRUE(second.bands.empty());
}

}  // namespace
