#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/headset/BuiltinEqPresets.h"
#include "storage/JsonAccess.h"
#include "tests/device/headset/LightingPageSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using lightingtest::HeadsetPageTest;
using platform::audiochip::kCaptureList;
using platform::audiochip::kRenderList;
using Write = sim::SimAudioChip::Write;
using Info = platform::audiochip::ConfLibDeviceInfo;

// A German number locale (decimal comma) built into a private folder, since
// the machine may have only the C locale; inactive when it cannot be built.
class CommaLocale {
 public:
  CommaLocale() {
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + folder_.str() + "de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    setenv("LOCPATH", folder_.str().c_str(), 1);
    active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
  }
  bool active() const { return active_; }

 private:
  testsupport::TempFolder folder_;
  bool active_ = false;
};

Json::Value Saved(const std::string& home) {
  return JsonFileHelper::ReadJsonFile(home + "TQ580/HD/p1.Json")["Device"][0];
}

TEST_F(HeadsetPageTest, PresetSixWritesTheEqualiserInOrderAndStoresIt) {
  page->LoadProfile();
  chip.ClearWrites();
  page->ApplyEqPreset(6);
  std::vector<Write> want = {{kRenderList, "Enable_EQ_GFX", {}, "1"}};
  const int gains[] = {7, 14, -13, -6, -1, 8, 13, 7, 2, 6};
  for (int band = 0; band < 10; ++band) {
    want.push_back(
        {kRenderList, "EQ_Slider" + std::to_string(band + 1), {}, std::to_string(gains[band])});
  }
  EXPECT_EQ(chip.Writes(), want);
  EXPECT_EQ(page->GetSystemSetStages().EqType, 6);
  EXPECT_EQ(voice->GetSelectedEqPreset(), 6);
  EXPECT_EQ(voice->GetEqBandValue(2), -13);
  const Json::Value saved = Saved(home_.str());
  EXPECT_EQ(JsonInt(JsonMember(saved, "SystemSetStages"), "EqType"), 6);
  EXPECT_EQ(JsonInt(JsonItem(JsonItem(JsonMember(saved, "EQHzValueInfo"), 6), 2), "value"), -13);
}

TEST_F(HeadsetPageTest, BandMoveDuringAPresetWritesOnlyThatBand) {
  page->LoadProfile();
  page->ApplyEqPreset(2);
  chip.ClearWrites();
  voice->SetEqBandValue(3, 9);
  EXPECT_EQ(page->SetEqBandGain(3), 0);
  EXPECT_EQ(chip.Writes(), (std::vector<Write>{{kRenderList, "EQ_Slider4", {}, "9"}}));
  EXPECT_EQ(voice->GetSelectedEqPreset(), 13);
  EXPECT_EQ(voice->GetSelectedCustomEq(), -1);
  EXPECT_TRUE(voice->FindSubControl("custom_eq_option_layout")->IsEnabled());
  EXPECT_EQ(JsonInt(JsonMember(Saved(home_.str()), "SystemSetStages"), "EqType"), 2);
}

TEST_F(HeadsetPageTest, SavingCustomEqualisers) {
  page->LoadProfile();
  voice->SetCustomEqName(DuiLib::CDuiString(""));
  EXPECT_EQ(page->SaveCustomEq(), -1) << "no name and no selection";
  voice->SetCustomEqName(DuiLib::CDuiString("Bass"));
  voice->SetEqBandValue(0, 5);
  EXPECT_EQ(page->SaveCustomEq(), 1);
  EXPECT_EQ(voice->GetSelectedCustomEq(), 0);
  voice->SetCustomEqName(DuiLib::CDuiString("BASS"));
  EXPECT_EQ(page->SaveCustomEq(), 0) << "names compare without case";
  for (int i = 1; i < 20; ++i) {
    voice->SetCustomEqName(DuiLib::CDuiString("eq" + std::to_string(i)));
    ASSERT_EQ(page->SaveCustomEq(), 1) << i;
  }
  voice->SetCustomEqName(DuiLib::CDuiString("one more"));
  EXPECT_EQ(page->SaveCustomEq(), -1) << "the 21st is refused";
  EXPECT_EQ(page->GetCustomEqNames().size(), 20u);
  EXPECT_EQ(page->GetEqGains().size(), 10u);
}

TEST_F(HeadsetPageTest, DeletingTheFirstOfThreeKeepsEachNamesGains) {
  page->LoadProfile();
  for (int i = 0; i < 3; ++i) {
    voice->SetCustomEqName(DuiLib::CDuiString(std::string(1, static_cast<char>('A' + i))));
    for (int band = 0; band < 10; ++band) voice->SetEqBandValue(band, 5 * (i + 1));
    ASSERT_EQ(page->SaveCustomEq(), 1);
  }
  voice->SelectCustomEq(0);
  page->DeleteCustomEq();
  ASSERT_EQ(static_cast<size_t>(voice->GetCustomEqCount()), 2u);
  EXPECT_EQ(voice->GetCustomEqNameAt(0), "B");
  EXPECT_EQ(voice->GetSelectedCustomEq(), 0);
  EXPECT_EQ(voice->GetEqBandValue(4), 10) << "B shows its own gains";
  EXPECT_EQ(page->GetCustomEqNames(), (std::vector<DuiLib::CDuiString>{"B", "C"}));
  page->LoadProfile();
  voice->SelectCustomEq(1);
  page->ApplyEqPreset(13);
  EXPECT_EQ(page->GetEqGains()[9], 15) << "C moved down with its gains";
}

TEST_F(HeadsetPageTest, LevelsRoundTripAndFailuresPutTheControlsBack) {
  page->LoadProfile();
  chip.ClearWrites();
  for (int level : {53, 57, 59, 100, 0}) {
    voice->SetMicInLevel(level);
    page->SetMicInVolume();
    page->ReadChipSettings();
    EXPECT_EQ(page->GetSystemSetStages().MicInValue, level) << level;
  }
  EXPECT_EQ(chip.Writes().front(), (Write{kCaptureList, "VolumeScalarControl", -1, "0.53"}));

  chip.FailWrites("VolumeScalarControl");
  voice->SetMicInLevel(80);
  page->SetMicInVolume();
  EXPECT_EQ(voice->GetMicInLevel(), 0) << "the slider goes back";
  EXPECT_EQ(page->GetSystemSetStages().MicInValue, 0);

  // A failed mute keeps the panel, the record and the next toggle right.
  chip.SetProperty(kCaptureList, "MuteControl", "0");
  page->ReadChipSettings();
  chip.FailWrites("MuteControl");
  page->SetMicInMute();
  EXPECT_TRUE(MicInChecked());
  EXPECT_EQ(page->GetSystemSetStages().MicInSelect, 1);
  chip.FailWrites("MuteControl", false);
  page->SetMicInMute();
  EXPECT_EQ(chip.Property(kCaptureList, "MuteControl"), "1");
  EXPECT_FALSE(MicInChecked());
  EXPECT_EQ(page->GetSystemSetStages().MicInSelect, 0);
}

TEST_F(HeadsetPageTest, ChipTextThatIsNoLevelIsNotTaken) {
  page->LoadProfile();
  page->ReadChipSettings();
  const int before = page->GetSystemSetStages().MicInValue;
  for (const char* text : {"0,57", "abc", "1.5", "-0.1", ""}) {
    chip.SetProperty(kCaptureList, "VolumeScalarControl", text);
    page->ReadChipSettings();
    EXPECT_EQ(page->GetSystemSetStages().MicInValue, before) << text;
  }
}

// Qt sets the C locale from the user's: chip text must not follow it.
TEST_F(HeadsetPageTest, LevelTextKeepsItsPointUnderACommaLocale) {
  CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no comma locale could be built";
  char probe[8];
  std::snprintf(probe, sizeof probe, "%g", 0.5);
  ASSERT_STREQ(probe, "0,5");
  page->LoadProfile();
  voice->SetMicInLevel(57);
  page->SetMicInVolume();
  EXPECT_EQ(chip.Property(kCaptureList, "VolumeScalarControl"), "0.57");
  EXPECT_EQ(chip.Writes().back().value, "0.57");
}

TEST(AudioDevicePickTest, EndpointTableAndFeatureFields) {
  struct Case {
    const char* name;
    std::vector<Info> render;
    uint32_t chosenType;
  };
  for (const Case& c : {Case{"type 1 first", {{1, 4, 0, 1}, {2, 7, 0, 1}, {3, 1, 0, 1}}, 1},
                        Case{"then 7", {{1, 4, 0, 1}, {2, 7, 0, 1}}, 7},
                        Case{"type 1 inactive", {{1, 1, 0, 0}, {2, 12, 0, 1}}, 12},
                        Case{"none", {{1, 3, 0, 1}}, 0}}) {
    ResetAudioDevices();
    sim::SimAudioChip chip;
    chip.SetEndpoints(kRenderList, c.render);
    chip.SetEndpoints(kCaptureList, {{9, 3, 0, 1}, {10, 2, 0, 0}});
    chip.SetFeatureText(kCaptureList, "131072,,1,2,3,4,5,6");
    std::vector<std::string> messages;
    PickAudioDevices(chip, [&](const char* text) { messages.push_back(text); });
    EXPECT_EQ(RenderAudioDevice().info.type, c.chosenType) << c.name;
    EXPECT_EQ(CaptureAudioDevice().info.word0, 10u) << c.name;
    // ",," is one separator: fields 0, 4, 6 are 131072, 4, 6.
    EXPECT_EQ(CaptureAudioDevice().supportFlags, 131072) << c.name;
    EXPECT_EQ(CaptureAudioDevice().supportField4, 4) << c.name;
    EXPECT_EQ(CaptureAudioDevice().supportField6, 6) << c.name;
    EXPECT_TRUE(messages.empty()) << c.name;
  }
  sim::SimAudioChip chip;
  chip.SetFeatureText(kRenderList, "1,,2,3");
  std::vector<std::string> messages;
  PickAudioDevices(chip, [&](const char* text) { messages.push_back(text); });
  EXPECT_EQ(messages, std::vector<std::string>{"UpdateAPOAvailable failed!"});
  ResetAudioDevices();
}

TEST_F(HeadsetPageTest, AHeadsetPluggedAfterStartUpGetsItsEndpoints) {
  // Start-up found no endpoints: every setter fails until the headset comes.
  chip.SetEndpoints(kRenderList, {});
  chip.SetEndpoints(kCaptureList, {});
  ResetAudioDevices();
  page->InitPage();
  EXPECT_FALSE(RenderAudioDevice().chosen());
  page->LoadProfile();
  page->ApplyEqPreset(6);  // kept in the profile; no chip hears it yet

  chip.SetEndpoints(kRenderList, {{0x100, 1, 0, 1}});
  chip.SetEndpoints(kCaptureList, {{0x200, 2, 0, 1}});
  chip.SetProperty(kCaptureList, "VolumeScalarControl", "0.42");
  chip.FailReads("Enable_RFX_GFX");
  chip.ClearWrites();
  Open();
  page->OnDeviceConnected();
  EXPECT_TRUE(RenderAudioDevice().chosen());
  EXPECT_EQ(page->GetSystemSetStages().MicInValue, 42);
  bool defaulted = false;
  for (const Write& w : chip.Writes()) defaulted |= w.name == "Enable_RFX_GFX" && w.value == "0";
  EXPECT_TRUE(defaulted) << "defaults go to a chip found late";
  EXPECT_EQ(chip.Property(kRenderList, "EQ_Slider3"), "-13") << "and then the profile's equaliser";
  voice->SetMicInLevel(61);
  page->SetMicInVolume();
  EXPECT_EQ(chip.Property(kCaptureList, "VolumeScalarControl"), "0.61");
}

// The sound server adds the headset's sink and source a moment after the
// headset arrived: the next frame takes them, and every setter works.
TEST_F(HeadsetPageTest, EndpointsAddedAfterArrivalAreTakenOnTheNextFrame) {
  chip.SetEndpoints(kRenderList, {});
  chip.SetEndpoints(kCaptureList, {});
  ResetAudioDevices();
  page->InitPage();
  Open();
  page->OnDeviceConnected();
  ASSERT_FALSE(CaptureAudioDevice().chosen());

  chip.SetEndpoints(kRenderList, {{0x100, 1, 0, 1}});
  chip.SetEndpoints(kCaptureList, {{0x200, 2, 0, 1}});
  chip.SetProperty(kCaptureList, "VolumeScalarControl", "0.42");
  page->OnPreviewTick();
  EXPECT_TRUE(CaptureAudioDevice().chosen());
  EXPECT_EQ(voice->GetMicInLevel(), 42) << "the page shows the chip's level";
  voice->SetMicInLevel(61);
  page->SetMicInVolume();
  EXPECT_EQ(chip.Property(kCaptureList, "VolumeScalarControl"), "0.61");
}

}  // namespace
