// The music-lighting controls of the keyboard's lighting panel: each action
// reads the panel, changes the record, stores it in the profile and applies
// it; and the spectrum and host-colour routing's bounds.
#include "LightPageSupport.h"
#include "dui/control/CEditUI.h"
#include "dui/control/COptionUI.h"
#include "skin/SkinContract.h"

namespace apptest {
namespace {

namespace light = skin::LightControl_xml;

class MusicLightingTest : public LightPageTest {
 protected:
  AudioLightInfo Record() { return Page(DEVKIND_KEYBOARD)->GetAudioLightInfo(0); }
  void Store(const AudioLightInfo& info) {
    Page(DEVKIND_KEYBOARD)->SetAudioLightInfo(info);
    Page(DEVKIND_KEYBOARD)->SaveProfile();
  }
  void TypeAudio(int channel, const char* text) {
    const char* names[] = {light::deng_audioedit_R, light::deng_audioedit_G, light::deng_audioedit_B};
    auto* edit = dynamic_cast<DuiLib::CEditUI*>(Panel(DEVKIND_KEYBOARD)->FindSubControl(names[channel]));
    ASSERT_NE(edit, nullptr);
    edit->SetText(text);
  }
};

TEST_F(MusicLightingTest, ColourEditsClampAndAForegroundEditEndsMulticolour) {
  struct Case {
    const char* text;
    int target;  // ColorTypeFlags
    uint8_t stored;
  } const cases[] = {
      {"300", 1, 255}, {"", 1, 0}, {"-1", 1, 0}, {"99999999999", 0, 255}, {"12", 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AudioLightInfo info{};
    info.SevenColorFlags = 1;
    info.ColorTypeFlags = static_cast<uint8_t>(c.target);
    info.FgColorG = info.BkColorG = 77;
    Store(info);
    const uint8_t multicolour = Record().SevenColorFlags;
    TypeAudio(1, c.text);
    window->OnAudioColorEdited(1);
    const AudioLightInfo after = Record();
    EXPECT_EQ(c.target ? after.FgColorG : after.BkColorG, c.stored);
    EXPECT_EQ(c.target ? after.BkColorG : after.FgColorG, 77) << "the other colour is kept";
    EXPECT_EQ(after.SevenColorFlags, c.target ? 0 : multicolour)
        << "only a foreground edit ends multicolour";
    EXPECT_TRUE(ProfileText(DEVKIND_KEYBOARD).find("\"FgColorG\" : " + std::to_string(after.FgColorG)) !=
                std::string::npos);
  }
}

TEST_F(MusicLightingTest, PresetsPaletteAndClearSetTheTargetColour) {
  CLightControlUI& panel = *Panel(DEVKIND_KEYBOARD);
  AudioLightInfo info{};
  info.ColorTypeFlags = 1;
  info.SevenColorFlags = 1;
  Store(info);

  // The same palette colour keeps the multicolour flag; another one clears it.
  const DWORD same = 0xFF000000u;
  ASSERT_EQ(panel.GetAudioPaletteColor() & 0xFFFFFF, same & 0xFFFFFF)
      << "the palette starts black here";
  window->OnAudioPaletteColorChanged();
  EXPECT_EQ(Record().SevenColorFlags, 1) << "the same colour keeps 7ColorFlags";

  // A foreground preset clears it and takes the preset's colour.
  const DWORD preset = panel.GetAudioColorOptionColor(2);
  window->OnAudioColorOptionClicked(2);
  AudioLightInfo after = Record();
  EXPECT_EQ(after.SevenColorFlags, 0);
  EXPECT_EQ(after.FgColorR, static_cast<uint8_t>(preset >> 16));
  EXPECT_EQ(after.FgColorG, static_cast<uint8_t>(preset >> 8));
  EXPECT_EQ(after.FgColorB, static_cast<uint8_t>(preset));

  // A background preset keeps the flag.
  info = Record();
  info.ColorTypeFlags = 0;
  info.SevenColorFlags = 1;
  Store(info);
  const uint8_t multicolour = Record().SevenColorFlags;
  window->OnAudioColorOptionClicked(3);
  after = Record();
  EXPECT_EQ(after.SevenColorFlags, multicolour);
  const DWORD background = panel.GetAudioColorOptionColor(3);
  EXPECT_EQ(after.BkColorB, static_cast<uint8_t>(background));

  window->ClearAudioBackgroundColor();
  after = Record();
  EXPECT_EQ(after.BkColorR + after.BkColorG + after.BkColorB, 0);
  EXPECT_TRUE(ProfileText(DEVKIND_KEYBOARD).find("\"BkColorB\" : 0") != std::string::npos);
}

TEST_F(MusicLightingTest, NoSelectedDeviceDoesNothing) {
  for (int position = 0; position < 4; ++position) window->Devices().ShowDeviceOption(position, false, false);
  ASSERT_EQ(window->GetSelectedDevice(), nullptr);
  const std::string before = ProfileText(DEVKIND_KEYBOARD);
  window->OnAudioLightChanged();
  window->OnAudioColorTargetChanged();
  window->OnAudioPaletteColorChanged();
  window->OnAudioColorEdited(0);
  window->OnAudioColorEdited(7);
  window->OnAudioColorOptionClicked(1);
  window->ClearAudioBackgroundColor();
  EXPECT_EQ(ProfileText(DEVKIND_KEYBOARD), before);
}

TEST_F(MusicLightingTest, SpectrumFramesOfAnySizeAndValueStepTheLevels) {
  std::vector<int32_t> frame(500, INT32_MAX);
  frame[0] = INT32_MIN;
  for (DWORD size : {2000u, 3000u, 6u, 0u}) {
    std::vector<int32_t> data(size / 4 + 1, INT32_MAX);
    COPYDATASTRUCT copy{COPYDATA_SPECTRUM, size, data.data()};
    ::SendMessage(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
    for (int32_t value : window->Music().MusicStep().Previous()) {
      ASSERT_GE(value, 0);
      ASSERT_LE(value, 8192);
    }
  }
  COPYDATASTRUCT bands{COPYDATA_MUSIC_BANDS, 24, frame.data()};
  ::SendMessage(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&bands));
}

}  // namespace
}  // namespace apptest
