#include "platform/audiochip/AlsaSidetoneMixer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audiochip/AudioChipLibrary.h"
#include "platform/audiochip/SidetoneProperties.h"
#include "tests/platform/support/PrivatePulseServer.h"

namespace {

using platform::audiochip::AlsaSidetoneMixer;

// No sound card here: libasound's "pulse" control device stands in, which
// shows a private server's default sink as the element "Master" with a
// playback volume (0-65536, no dB scale) and switch.
class AlsaSidetoneMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.started()) {
      GTEST_SKIP() << "no private PulseAudio server could start: " << server_.Log();
    }
  }

  static AlsaSidetoneMixer Mixer(std::vector<std::string> devices,
                                 std::vector<std::string> names = {"Sidetone", "Master"}) {
    return AlsaSidetoneMixer([devices] { return devices; }, std::move(names));
  }

  std::string Pactl(const std::string& arguments) const {
    return server_.Pactl(arguments).value_or("");
  }

  testsupport::PrivatePulseServer server_{
      "load-module module-null-sink sink_name=headset\nset-default-sink headset\n"};
};

TEST_F(AlsaSidetoneMixerTest, ActsOnTheElementThroughLibasound) {
  // A device that cannot be opened is passed over for the next one.
  AlsaSidetoneMixer mixer = Mixer({"hw:99", "pulse"});
  const auto volume = mixer.Volume();
  ASSERT_TRUE(volume) << volume.error().message;
  EXPECT_EQ(volume->min, 0);
  EXPECT_EQ(volume->max, 65536);

  ASSERT_TRUE(mixer.SetSwitch(false));
  EXPECT_NE(Pactl("get-sink-mute headset").find("yes"), std::string::npos);
  EXPECT_EQ(mixer.SwitchOn().value_or(true), false);
  ASSERT_TRUE(mixer.SetSwitch(true));
  EXPECT_NE(Pactl("get-sink-mute headset").find("no"), std::string::npos);

  // The level as the chip's property carries it, on every channel.
  std::array<uint8_t, platform::audiochip::kPropertyBufferSize> value{};
  const float level = 0.57f;
  std::memcpy(value.data(), &level, sizeof level);
  ASSERT_TRUE(platform::audiochip::SidetonePropertyControl(
      mixer, "AAVolumeScalarControl", value.data(), platform::audiochip::kPropertyWrite));
  const std::string volumes = Pactl("get-sink-volume headset");
  EXPECT_NE(volumes.find("front-left: 37356 /  57%"), std::string::npos) << volumes;
  EXPECT_NE(volumes.find("front-right: 37356 /  57%"), std::string::npos) << volumes;
  EXPECT_EQ(mixer.Volume().value_or(platform::audiochip::MixerReading{}).value, 37356);

  // Pulse's controls carry no dB scale: the dB level fails both ways.
  EXPECT_FALSE(mixer.Decibels());
  EXPECT_FALSE(mixer.SetDecibels(-600));
}

TEST_F(AlsaSidetoneMixerTest, FailsWithoutCardOrElement) {
  struct Case {
    const char* name;
    std::vector<std::string> devices;
    std::vector<std::string> elements;
    const char* reason;
  };
  const Case cases[] = {
      {"no card", {}, {"Sidetone", "Mic"}, "no sound card"},
      {"card gone", {"hw:99"}, {"Sidetone", "Mic"}, "hw:99"},
      {"no such element", {"pulse"}, {"Sidetone", "Mic"}, "no sidetone element"},
      // "Capture" has no playback volume or switch.
      {"capture only", {"pulse"}, {"Capture"}, "no sidetone element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlsaSidetoneMixer mixer = Mixer(c.devices, c.elements);
    const auto volume = mixer.Volume();
    ASSERT_FALSE(volume);
    EXPECT_NE(volume.error().message.find(c.reason), std::string::npos) << volume.error().message;
    EXPECT_FALSE(mixer.SetVolume(1));
    EXPECT_FALSE(mixer.SwitchOn());
    EXPECT_FALSE(mixer.SetSwitch(true));
  }
  EXPECT_NE(Pactl("get-sink-mute headset").find("no"), std::string::npos);
}

}  // namespace
