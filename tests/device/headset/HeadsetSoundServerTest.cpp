#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/audiochip/PulseAudioChip.h"
#include "storage/JsonAccess.h"
#include "tests/device/headset/LightingPageSupport.h"
#include "tests/platform/support/PrivatePulseServer.h"
#include "tests/support/TraceCapture.h"

namespace {

// The headset page with its sound settings going to a private sound server
// whose null sink and source carry the headset's USB ids.
class HeadsetSoundServerTest : public lightingtest::HeadsetPageTest {
 protected:
  // The server starts with the headset's sink and source, or without them.
  explicit HeadsetSoundServerTest(bool headsetOnServer = true)
      : server_(headsetOnServer ? Server::HeadsetScript("0c76", "1630")
                                : Server::SpeakersScript()) {}
  using Server = testsupport::PrivatePulseServer;

  void SetUp() override {
    if (!server_.started()) GTEST_SKIP() << "no private PulseAudio server: " << server_.Log();
    lightingtest::HeadsetPageTest::SetUp();
  }
  void TearDown() override {
    if (page != nullptr) lightingtest::HeadsetPageTest::TearDown();
  }
  platform::audiochip::AudioChipLibrary& Chip() override { return pulse_; }

  std::string Pactl(const std::string& arguments) const {
    return server_.Pactl(arguments).value_or("(pactl failed)");
  }

  testsupport::TraceCapture trace_;
  testsupport::PrivatePulseServer server_;
  platform::audiochip::PulseAudioChip pulse_{0x0C76, 0x1630, "/nonexistent"};
};

TEST_F(HeadsetSoundServerTest, PanelSettersReachTheHeadsetsSource) {
  // Arrival takes the microphone's state from the server.
  ASSERT_NE(Pactl("set-source-volume headsetmic 40%"), "(pactl failed)");
  Open();
  page->OnDeviceConnected();
  EXPECT_EQ(page->GetSystemSetStages().MicInValue, 40);
  EXPECT_EQ(page->GetSystemSetStages().MicInSelect, 1);

  voice->SetMicInLevel(57);
  page->SetMicInVolume();
  EXPECT_NE(Pactl("get-source-volume headsetmic").find(" 57% "), std::string::npos)
      << Pactl("get-source-volume headsetmic");
  EXPECT_EQ(page->GetSystemSetStages().MicInValue, 57);

  page->SetMicInMute();
  EXPECT_NE(Pactl("get-source-mute headsetmic").find("yes"), std::string::npos);
  EXPECT_FALSE(MicInChecked());
  EXPECT_EQ(page->GetSystemSetStages().MicInSelect, 0);

  // The equaliser has no control here: kept and saved, not applied, traced
  // once (the defaults at set-up tried it first).
  page->ApplyEqPreset(3);
  page->ApplyEqPreset(4);
  EXPECT_EQ(trace_.Count("\"Enable_EQ_GFX\" has no control on Linux"), 1u);
  const Json::Value saved =
      JsonFileHelper::ReadJsonFile(home_.str() + "TQ580/HD/p1.Json")["Device"][0];
  EXPECT_EQ(JsonInt(JsonMember(saved, "SystemSetStages"), "EqType"), 4);
  EXPECT_EQ(JsonInt(JsonMember(saved, "SystemSetStages"), "MicInValue"), 57);
}

// The sound server loads the headset's card after its HID interface arrived.
class HeadsetLateSoundTest : public HeadsetSoundServerTest {
 protected:
  HeadsetLateSoundTest() : HeadsetSoundServerTest(false) {}
};

TEST_F(HeadsetLateSoundTest, ASinkAndSourceAddedAfterArrivalAreTaken) {
  Open();
  page->OnDeviceConnected();
  voice->SetMicInLevel(30);
  page->SetMicInVolume();
  EXPECT_NE(page->GetSystemSetStages().MicInValue, 30) << "no endpoint yet: nothing stored";

  ASSERT_TRUE(server_.Load(Server::HeadsetModules("0c76", "1630")));
  ASSERT_NE(Pactl("set-source-volume headsetmic 44%"), "(pactl failed)");
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The device bar's preview clock ticks every 10 to 100 ms.
  while (page->GetSystemSetStages().MicInValue != 44 && std::chrono::steady_clock::now() < giveUp) {
    page->OnPreviewTick();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(page->GetSystemSetStages().MicInValue, 44) << "the late source was read";
  EXPECT_EQ(voice->GetMicInLevel(), 44) << "and shown";
  voice->SetMicInLevel(61);
  page->SetMicInVolume();
  EXPECT_NE(Pactl("get-source-volume headsetmic").find(" 61% "), std::string::npos);
}

}  // namespace
