#include "platform/audiochip/SidetoneProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audiochip/AlsaSidetoneMixer.h"
#include "platform/audiochip/PulseAudioChip.h"
#include "tests/platform/audiochip/PropertyCalls.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

namespace fs = std::filesystem;
using platform::Fail;
using platform::Result;
using platform::audiochip::ConfLibDeviceInfo;
using platform::audiochip::kCaptureList;
using platform::audiochip::kRenderList;
using platform::audiochip::MixerReading;
using platform::audiochip::PulseAudioChip;
using testsupport::ReadProperty;
using testsupport::WriteProperty;

// A sidetone element held in memory, as a card's mixer would hold it.
struct ElementState {
  bool hasVolume = true;
  bool hasDecibels = true;
  bool hasSwitch = true;
  MixerReading volume{18, 3, 34};
  MixerReading decibels{-1250, -4500, 0};
  bool switchOn = true;
  std::optional<long> decibelsWritten;
};

class MemoryMixer : public platform::audiochip::SidetoneMixer {
 public:
  explicit MemoryMixer(ElementState& state) : state_(state) {}
  Result<MixerReading> Volume() override {
    if (!state_.hasVolume) return Fail("no volume");
    return state_.volume;
  }
  Result<void> SetVolume(long raw) override {
    if (!state_.hasVolume) return Fail("no volume");
    state_.volume.value = raw;
    return {};
  }
  Result<MixerReading> Decibels() override {
    if (!state_.hasVolume || !state_.hasDecibels) return Fail("no dB scale");
    return state_.decibels;
  }
  Result<void> SetDecibels(long hundredths) override {
    if (!state_.hasVolume || !state_.hasDecibels) return Fail("no dB scale");
    state_.decibelsWritten = hundredths;
    return {};
  }
  Result<bool> SwitchOn() override {
    if (!state_.hasSwitch) return Fail("no switch");
    return state_.switchOn;
  }
  Result<void> SetSwitch(bool on) override {
    if (!state_.hasSwitch) return Fail("no switch");
    state_.switchOn = on;
    return {};
  }

 private:
  ElementState& state_;
};

constexpr uint16_t kVendor = 0x0C76;
constexpr uint16_t kProduct = 0x1630;

// The headset plugged in with its sound card and no sound server running:
// the card alone gives the endpoints, and monitoring goes to the element.
class SidetonePropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path usb = sys_ / "devices/usb1/1-3";
    fs::create_directories(usb / "1-3:1.3/0003:0C76:1630.0003");
    fs::create_directories(usb / "1-3:1.0/sound/card2");
    sys_.WriteFile("devices/usb1/1-3/idVendor", "0c76\n");
    sys_.WriteFile("devices/usb1/1-3/idProduct", "1630\n");
    fs::create_directories(sys_ / "class/hidraw/hidraw2");
    fs::create_directories(sys_ / "class/sound/card2");
    fs::create_directory_symlink(usb / "1-3:1.3/0003:0C76:1630.0003",
                                 sys_ / "class/hidraw/hidraw2/device");
    fs::create_directory_symlink(usb / "1-3:1.0", sys_ / "class/sound/card2/device");

    chip_ = std::make_unique<PulseAudioChip>(kVendor, kProduct, sys_.path().string(),
                                             std::make_unique<MemoryMixer>(element_));
    ASSERT_EQ(chip_->CreateDeviceList(), 0);
    ASSERT_EQ(chip_->GetDeviceById(kRenderList, 0, &render_), 0);
    ASSERT_EQ(chip_->GetDeviceById(kCaptureList, 0, &capture_), 0);
  }

  std::optional<std::string> Read(const char* name) { return ReadProperty(*chip_, capture_, name); }
  template <typename T>
  int Write(const char* name, T number) {
    return WriteProperty(*chip_, capture_, name, number);
  }

  testsupport::TempFolder runtime_;
  testsupport::ScopedEnv noServer_{"PULSE_SERVER", "unix:" + runtime_.str() + "absent"};
  testsupport::TempFolder sys_;
  ElementState element_;
  std::unique_ptr<PulseAudioChip> chip_;
  ConfLibDeviceInfo render_{};
  ConfLibDeviceInfo capture_{};
};

TEST_F(SidetonePropertiesTest, ReadsTheElementAsTheChipsMonitoring) {
  EXPECT_EQ(render_.type, 1u);
  EXPECT_EQ(capture_.type, 2u);
  EXPECT_EQ(Read("GetAAMaxVol"), "34");
  EXPECT_EQ(Read("AAMuteControl"), "0");
  element_.switchOn = false;
  EXPECT_EQ(Read("AAMuteControl"), "1");
  // Raw 18 of 3-34 is 15/31 of the way.
  const auto level = Read("AAVolumeScalarControl");
  ASSERT_TRUE(level);
  EXPECT_NEAR(std::stod(*level), 15.0 / 31.0, 1e-6) << *level;
  EXPECT_EQ(Read("AAVolumeControl"), "-12.5");
  // The sound server resets the element behind our back: every read is fresh.
  element_.volume.value = 34;
  EXPECT_EQ(Read("AAVolumeScalarControl"), "1");
}

TEST_F(SidetonePropertiesTest, WritesGoToTheElementRoundedAndClamped) {
  struct Case {
    const char* name;
    float level;
    long raw;
  };
  // 3 + fraction × 31, to the nearest step.
  for (const Case& c :
       {Case{"0.57", 0.57f, 21}, Case{"half", 0.5f, 19}, Case{"one", 1.0f, 34},
        Case{"above one", 1.5f, 34}, Case{"negative", -0.2f, 3}, Case{"infinite", INFINITY, 34}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Write("AAVolumeScalarControl", c.level), 0);
    EXPECT_EQ(element_.volume.value, c.raw);
  }
  EXPECT_NE(Write("AAVolumeScalarControl", std::nanf("")), 0);
  EXPECT_EQ(element_.volume.value, 34);

  struct DecibelCase {
    float decibels;
    long hundredths;
  };
  for (const DecibelCase& c : {DecibelCase{-6.0f, -600}, DecibelCase{-12.345f, -1235},
                               DecibelCase{-100.0f, -4500}, DecibelCase{10.0f, 0}}) {
    SCOPED_TRACE(c.decibels);
    EXPECT_EQ(Write("AAVolumeControl", c.decibels), 0);
    EXPECT_EQ(element_.decibelsWritten, c.hundredths);
  }
  element_.decibelsWritten.reset();
  EXPECT_NE(Write("AAVolumeControl", std::nanf("")), 0);
  EXPECT_FALSE(element_.decibelsWritten);

  ASSERT_EQ(Write("AAMuteControl", int32_t{1}), 0);
  EXPECT_FALSE(element_.switchOn);
  ASSERT_EQ(Write("AAMuteControl", int32_t{0}), 0);
  EXPECT_TRUE(element_.switchOn);
  ASSERT_EQ(Write("AAMuteControl", int32_t{-3}), 0);
  EXPECT_FALSE(element_.switchOn);
  EXPECT_NE(Write("GetAAMaxVol", int32_t{5}), 0);
}

// A read fails exactly where the write would, so the defaults step never
// overwrites a live value; each property is traced once.
TEST_F(SidetonePropertiesTest, WhatTheElementLacksFailsBothWaysTracedOnce) {
  testsupport::TraceCapture trace;
  struct Case {
    const char* name;
    void (*lack)(ElementState&);
    std::vector<const char*> failing;
    std::vector<const char*> working;
  };
  const Case cases[] = {
      {"no dB scale",
       [](ElementState& e) { e.hasDecibels = false; },
       {"AAVolumeControl"},
       {"GetAAMaxVol", "AAVolumeScalarControl", "AAMuteControl"}},
      {"no range",
       [](ElementState& e) {
         e.volume = {0, 0, 0};
       },
       {"AAVolumeScalarControl"},
       {"GetAAMaxVol", "AAMuteControl"}},
      {"no switch",
       [](ElementState& e) { e.hasSwitch = false; },
       {"AAMuteControl"},
       {"GetAAMaxVol", "AAVolumeScalarControl", "AAVolumeControl"}},
      {"no volume",
       [](ElementState& e) { e.hasVolume = false; },
       {"GetAAMaxVol", "AAVolumeScalarControl", "AAVolumeControl"},
       {"AAMuteControl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    element_ = {};
    c.lack(element_);
    for (const char* name : c.failing) {
      SCOPED_TRACE(name);
      EXPECT_FALSE(Read(name));
      if (std::string(name) != "GetAAMaxVol") {
        EXPECT_NE(
            std::string(name) == "AAMuteControl" ? Write(name, int32_t{0}) : Write(name, 0.0f), 0);
      }
    }
    for (const char* name : c.working) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(Read(name));
    }
  }
  for (const char* name : {"\"GetAAMaxVol\" failed", "\"AAVolumeScalarControl\" failed",
                           "\"AAVolumeControl\" failed", "\"AAMuteControl\" failed"}) {
    EXPECT_EQ(trace.Count(name), 1u) << name;
  }
}

TEST_F(SidetonePropertiesTest, OnlyTheCaptureEndpointHasMonitoring) {
  for (const char* name :
       {"GetAAMaxVol", "AAMuteControl", "AAVolumeScalarControl", "AAVolumeControl"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ReadProperty(*chip_, render_, name));
    EXPECT_NE(WriteProperty(*chip_, render_, name, int32_t{0}), 0);
  }
  EXPECT_TRUE(element_.switchOn);
  EXPECT_EQ(element_.volume.value, 18);
}

// Without a sound server the microphone's own level and mute have nowhere to
// go, while monitoring still works; without the card nothing is there.
TEST_F(SidetonePropertiesTest, TheCardWithoutServerKeepsOnlyMonitoring) {
  EXPECT_FALSE(Read("MuteControl"));
  EXPECT_NE(Write("VolumeScalarControl", 0.5f), 0);
  EXPECT_EQ(ReadProperty(*chip_, capture_, "GetSupportFeature"), "0,0,0,0,0,0,0");
  EXPECT_TRUE(Read("GetAAMaxVol"));

  // Outside tests the element is looked for on the card's own mixer.
  EXPECT_EQ(platform::audiochip::HeadsetCardMixers(kVendor, kProduct, sys_.path().string())(),
            std::vector<std::string>{"hw:2"});

  fs::remove(sys_ / "class/sound/card2/device");
  EXPECT_NE(chip_->CreateDeviceList(), 0);
  uint32_t count = 9;
  EXPECT_EQ(chip_->GetDeviceCount(kCaptureList, &count), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(Read("GetAAMaxVol"));
}

}  // namespace
