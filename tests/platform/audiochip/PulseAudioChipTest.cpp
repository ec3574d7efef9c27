#include "platform/audiochip/PulseAudioChip.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/platform/audiochip/PropertyCalls.h"
#include "tests/platform/support/PrivatePulseServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using platform::audiochip::ConfLibDeviceInfo;
using platform::audiochip::kCaptureList;
using platform::audiochip::kPropertyRead;
using platform::audiochip::kRenderList;
using platform::audiochip::PulseAudioChip;

constexpr uint16_t kVendor = 0x0C76;
constexpr uint16_t kProduct = 0x1630;

// The one endpoint of a list.
ConfLibDeviceInfo Endpoint(PulseAudioChip& chip, int list) {
  uint32_t count = 0;
  EXPECT_EQ(chip.GetDeviceCount(list, &count), 0);
  EXPECT_EQ(count, 1u);
  ConfLibDeviceInfo info{};
  EXPECT_EQ(chip.GetDeviceById(list, 0, &info), 0);
  return info;
}

// Waits for the chip's loop to announce endpoints; false after 30 s.
bool WaitForAnnouncement() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!platform::audiochip::TakeEndpointsAdded()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A private sound server: the headset as a null sink and a source over its
// monitor carrying the headset's USB ids, beside an unrelated sink.
class PulseAudioChipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.started()) GTEST_SKIP() << "no private PulseAudio server could start: " << server_.Log();
  }

  std::optional<std::string> Pactl(const std::string& arguments) const {
    return server_.Pactl(arguments);
  }

  static std::optional<std::string> Read(PulseAudioChip& chip, ConfLibDeviceInfo info,
                                         const char* name) {
    return testsupport::ReadProperty(chip, info, name);
  }

  template <typename T>
  static int Write(PulseAudioChip& chip, ConfLibDeviceInfo info, const char* name, T number) {
    return testsupport::WriteProperty(chip, info, name, number);
  }

  testsupport::PrivatePulseServer server_{testsupport::PrivatePulseServer::HeadsetScript("0C76", "1630")};
};

TEST_F(PulseAudioChipTest, TheHeadsetsSinkAndSourceAreItsEndpoints) {
  PulseAudioChip chip(kVendor, kProduct, "/nonexistent");
  ASSERT_EQ(chip.ConfLibInit(), 0);
  ASSERT_EQ(chip.CreateDeviceList(), 0);
  const ConfLibDeviceInfo render = Endpoint(chip, kRenderList);
  const ConfLibDeviceInfo capture = Endpoint(chip, kCaptureList);
  EXPECT_EQ(render.type, 1u);
  EXPECT_EQ(render.state, 1u);
  EXPECT_EQ(capture.type, 2u);
  EXPECT_EQ(capture.state, 1u);
  const std::string sinks = Pactl("list sinks short").value_or("");
  EXPECT_NE(sinks.find(std::to_string(render.word0) + "\theadset\t"), std::string::npos) << sinks;
  EXPECT_EQ(Read(chip, render, "GetSupportFeature"), "0,0,0,0,0,0,0");
  EXPECT_EQ(Read(chip, capture, "GetSupportFeature"), "0,0,0,0,0,0,0");

  // Other ids: nothing of the server is the headset.
  PulseAudioChip other(kVendor, kProduct + 1, "/nonexistent");
  ASSERT_EQ(other.CreateDeviceList(), 0);
  uint32_t count = 9;
  EXPECT_EQ(other.GetDeviceCount(kRenderList, &count), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(other.GetDeviceCount(kCaptureList, &count), 0);
  EXPECT_EQ(count, 0u);
}

TEST_F(PulseAudioChipTest, MicrophoneLevelsAndMuteActOnTheSource) {
  PulseAudioChip chip(kVendor, kProduct, "/nonexistent");
  ASSERT_EQ(chip.ConfLibInit(), 0);
  ASSERT_EQ(chip.CreateDeviceList(), 0);
  const ConfLibDeviceInfo capture = Endpoint(chip, kCaptureList);

  struct Case {
    float written;
    const char* percent;
    int readBack;  // the read text × 100, rounded
  };
  for (const Case& c : {Case{0.57f, "57%", 57}, Case{0.53f, "53%", 53}, Case{1.5f, "100%", 100},
                        Case{-0.2f, "0%", 0}}) {
    SCOPED_TRACE(c.written);
    ASSERT_EQ(Write(chip, capture, "VolumeScalarControl", c.written), 0);
    EXPECT_NE(Pactl("get-source-volume headsetmic").value_or("").find(c.percent),
              std::string::npos);
    const auto text = Read(chip, capture, "VolumeScalarControl");
    ASSERT_TRUE(text);
    EXPECT_EQ(std::lround(std::stod(*text) * 100), c.readBack) << *text;
  }
  const float nan = std::nanf("");
  EXPECT_NE(Write(chip, capture, "VolumeScalarControl", nan), 0);

  ASSERT_EQ(Write(chip, capture, "VolumeControl", -6.0f), 0);
  const auto decibels = Read(chip, capture, "VolumeControl");
  ASSERT_TRUE(decibels);
  EXPECT_NEAR(std::stod(*decibels), -6.0, 0.05);

  ASSERT_EQ(Write(chip, capture, "MuteControl", int32_t{1}), 0);
  EXPECT_NE(Pactl("get-source-mute headsetmic").value_or("").find("yes"), std::string::npos);
  EXPECT_EQ(Read(chip, capture, "MuteControl"), "1");
  ASSERT_EQ(Write(chip, capture, "MuteControl", int32_t{0}), 0);
  EXPECT_NE(Pactl("get-source-mute headsetmic").value_or("").find("no"), std::string::npos);
  EXPECT_EQ(Read(chip, capture, "MuteControl"), "0");
}

TEST_F(PulseAudioChipTest, PropertiesWithoutControlFailAndAreTracedOnce) {
  testsupport::TraceCapture trace;
  PulseAudioChip chip(kVendor, kProduct, "/nonexistent");
  ASSERT_EQ(chip.CreateDeviceList(), 0);
  const ConfLibDeviceInfo render = Endpoint(chip, kRenderList);
  const ConfLibDeviceInfo capture = Endpoint(chip, kCaptureList);
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(Read(chip, render, "Enable_EQ_GFX"));
    EXPECT_NE(Write(chip, render, "Enable_EQ_GFX", int32_t{1}), 0);
    EXPECT_FALSE(Read(chip, capture, "GetAAMaxVol"));
    EXPECT_NE(Write(chip, capture, "AAVolumeScalarControl", 0.5f), 0);
    // The microphone's controls belong to the source, not the sink.
    EXPECT_FALSE(Read(chip, render, "MuteControl"));
  }
  EXPECT_EQ(trace.Count("\"Enable_EQ_GFX\""), 1u);
  EXPECT_EQ(trace.Count("\"GetAAMaxVol\""), 1u);
  // Monitoring needs the headset's sound card, which this machine lacks.
  EXPECT_TRUE(trace.Contains("\"GetAAMaxVol\" failed: the headset has no sound card"));
  EXPECT_EQ(trace.Count("\"AAVolumeScalarControl\""), 1u);
  EXPECT_NE(Write(chip, render, "GetSupportFeature", int32_t{1}), 0);
}

TEST_F(PulseAudioChipTest, EndpointsGoWithTheSinkAndSource) {
  PulseAudioChip chip(kVendor, kProduct, "/nonexistent");
  ASSERT_EQ(chip.CreateDeviceList(), 0);
  const ConfLibDeviceInfo capture = Endpoint(chip, kCaptureList);
  for (const char* module : {"module-remap-source", "module-null-sink\tsink_name=headset"}) {
    ASSERT_TRUE(server_.Unload(module)) << module;
  }
  // The stale endpoint fails, read and write alike, before and after the list is made anew.
  EXPECT_FALSE(Read(chip, capture, "MuteControl"));
  EXPECT_NE(Write(chip, capture, "MuteControl", int32_t{1}), 0);
  ASSERT_EQ(chip.CreateDeviceList(), 0);
  uint32_t count = 9;
  EXPECT_EQ(chip.GetDeviceCount(kRenderList, &count), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(chip.GetDeviceCount(kCaptureList, &count), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(Read(chip, capture, "MuteControl"));
}

// The server adds the headset's sink after the list was made (it often comes
// a moment after the headset's HID interface): the addition is announced.
TEST(PulseAudioChipLateTest, ASinkAddedLaterIsAnnounced) {
  using Server = testsupport::PrivatePulseServer;
  Server server(Server::SpeakersScript());
  if (!server.started()) GTEST_SKIP() << "no private PulseAudio server could start: " << server.Log();
  PulseAudioChip chip(kVendor, kProduct, "/nonexistent");
  ASSERT_EQ(chip.ConfLibInit(), 0);
  ASSERT_EQ(chip.CreateDeviceList(), 0);
  uint32_t count = 9;
  EXPECT_EQ(chip.GetDeviceCount(kRenderList, &count), 0);
  EXPECT_EQ(count, 0u);
  platform::audiochip::TakeEndpointsAdded();
  ASSERT_TRUE(server.Load(Server::HeadsetModules("0c76", "1630")));
  // The server's event comes on the chip's own loop.
  EXPECT_TRUE(WaitForAnnouncement());
  ASSERT_EQ(chip.CreateDeviceList(), 0);
  EXPECT_EQ(chip.GetDeviceCount(kRenderList, &count), 0);
  EXPECT_EQ(count, 1u);
}

// The headset's source is found on the server that is there now, and takes a level.
void ExpectTheHeadsetOn(PulseAudioChip& chip, const testsupport::PrivatePulseServer& server) {
  ASSERT_EQ(chip.CreateDeviceList(), 0);
  const ConfLibDeviceInfo capture = Endpoint(chip, kCaptureList);
  ASSERT_EQ(testsupport::WriteProperty(chip, capture, "VolumeScalarControl", 0.57f), 0);
  EXPECT_NE(server.Pactl("get-source-volume headsetmic").value_or("").find("57%"),
            std::string::npos);
}

// The sound server restarts (a new server, here on another socket) while the
// chip runs: the chip reconnects on its own and announces the endpoints.
TEST(PulseAudioChipLateTest, AServerThatComesBackIsConnectedAgain) {
  using Server = testsupport::PrivatePulseServer;
  auto first = std::make_unique<Server>(Server::HeadsetScript("0C76", "1630"));
  if (!first->started()) GTEST_SKIP() << "no private PulseAudio server could start: " << first->Log();
  testsupport::TraceCapture trace;
  PulseAudioChip chip(kVendor, kProduct, "/nonexistent");
  ASSERT_EQ(chip.ConfLibInit(), 0);
  ASSERT_EQ(chip.CreateDeviceList(), 0);
  platform::audiochip::TakeEndpointsAdded();

  first.reset();  // killed
  // Tries fail while no server is there.
  std::this_thread::sleep_for(std::chrono::milliseconds(PulseAudioChip::kFirstReconnectMs + 500));
  EXPECT_FALSE(platform::audiochip::TakeEndpointsAdded());

  Server second(Server::HeadsetScript("0C76", "1630"));
  ASSERT_TRUE(second.started()) << second.Log();
  ASSERT_TRUE(WaitForAnnouncement());
  EXPECT_EQ(trace.Count("the sound server went away"), 1u);
  EXPECT_EQ(trace.Count("connected to the sound server"), 1u);
  ExpectTheHeadsetOn(chip, second);
}

// The program started before the session's sound server.
TEST(PulseAudioChipLateTest, AServerStartedLaterIsConnected) {
  testsupport::TempFolder folder;
  setenv("PULSE_SERVER", ("unix:" + folder.str() + "absent").c_str(), 1);
  PulseAudioChip chip(kVendor, kProduct, "/nonexistent");
  ASSERT_EQ(chip.ConfLibInit(), 0);
  EXPECT_NE(chip.CreateDeviceList(), 0);
  platform::audiochip::TakeEndpointsAdded();
  testsupport::PrivatePulseServer server(
      testsupport::PrivatePulseServer::HeadsetScript("0C76", "1630"));
  if (!server.started()) GTEST_SKIP() << "no private PulseAudio server could start: " << server.Log();
  ASSERT_TRUE(WaitForAnnouncement());
  ExpectTheHeadsetOn(chip, server);
}

TEST(PulseAudioChipNoServerTest, NoServerMeansNoEndpointsWithoutFailingInit) {
  testsupport::TempFolder folder;
  setenv("PULSE_SERVER", ("unix:" + folder.str() + "absent").c_str(), 1);
  testsupport::TraceCapture trace;
  PulseAudioChip chip(kVendor, kProduct, "/nonexistent");
  EXPECT_EQ(chip.ConfLibInit(), 0);
  EXPECT_NE(chip.CreateDeviceList(), 0);
  uint32_t count = 9;
  EXPECT_EQ(chip.GetDeviceCount(kRenderList, &count), 0);
  EXPECT_EQ(count, 0u);
  ConfLibDeviceInfo info{};
  EXPECT_NE(chip.GetDeviceById(kCaptureList, 0, &info), 0);
  EXPECT_NE(chip.PropertyControl({0, 2, 0, 1}, "MuteControl", reinterpret_cast<uint8_t*>(&count),
                                 nullptr, kPropertyRead),
            0);
  EXPECT_EQ(trace.Count("no PulseAudio server"), 1u);
  unsetenv("PULSE_SERVER");
}

}  // namespace
