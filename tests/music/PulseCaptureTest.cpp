// Loopback capture from a private sound server with two 48 kHz stereo null
// sinks: the endpoint query, a server that is missing or hangs, and the
// program's sink following tones through a change of the default sink and
// the removal of a sink.
#include <gmock/gmock.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "CaptureTestSupport.h"
#include "messages/CopyDataKinds.h"
#include "music/AudioManager.h"
#include "music/AudioRecorder.h"
#include "platform/audio/PulseLoopbackSource.h"
#include "platform/message/Window.h"
#include "tests/platform/support/ChildProcess.h"
#include "tests/platform/support/PrivatePulseServer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

using capturetest::ServeUntil;
using platform::audio::PulseLoopbackSource;
using testing::HasSubstr;

namespace {

constexpr char kTwoSinks[] =
    "load-module module-null-sink sink_name=A rate=48000 channels=2\n"
    "load-module module-null-sink sink_name=B rate=48000 channels=2\n"
    "set-default-sink A\n";

class PulseCaptureTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!server.started()) GTEST_SKIP() << "no private PulseAudio server could start: " << server.Log();
  }

  // Plays a stereo tone on the sink for about ten seconds: 100 ms on, 100 ms off.
  std::unique_ptr<testsupport::ChildProcess> Play(const std::string& sink, int hertz) {
    const std::string file = (folder / ("tone" + std::to_string(hertz) + ".raw")).string();
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 48000 * 10; ++i) {
      const bool on = (i / 4800) % 2 == 0;
      const auto value = static_cast<int16_t>(on ? std::lround(200 * std::sin(2 * M_PI * hertz * i / 48000.0)) : 0);
      out.write(reinterpret_cast<const char*>(&value), 2);
      out.write(reinterpret_cast<const char*>(&value), 2);
    }
    out.close();
    return std::make_unique<testsupport::ChildProcess>(std::vector<std::string>{
        "/usr/bin/paplay", "--raw", "--rate=48000", "--channels=2", "--format=s16le",
        "--device=" + sink, file});
  }

  testsupport::PrivatePulseServer server{kTwoSinks};
  testsupport::TempFolder folder;
};

TEST_F(PulseCaptureTest, TheEndpointIsTheDefaultSinkWithItsMonitor) {
  PulseLoopbackSource source;
  platform::Result<platform::audio::Endpoint> a = source.DefaultEndpoint();
  ASSERT_TRUE(a) << a.error().message;
  EXPECT_EQ(a->name, "A");
  EXPECT_EQ(a->monitor, "A.monitor");
  EXPECT_EQ(a->rate, 48000u);
  EXPECT_EQ(a->channels, 2);
  ASSERT_TRUE(server.Pactl("set-default-sink B"));
  platform::Result<platform::audio::Endpoint> b = source.DefaultEndpoint();
  ASSERT_TRUE(b) << b.error().message;
  EXPECT_EQ(b->name, "B");
}

TEST(PulseServerlessTest, NoServerOrAHungOneFailsWithinItsBound) {
  testsupport::TempFolder folder;
  {
    testsupport::ScopedEnv missing("PULSE_SERVER", "unix:" + (folder / "missing").string());
    platform::Result<platform::audio::Endpoint> endpoint = PulseLoopbackSource(60000).DefaultEndpoint();
    ASSERT_FALSE(endpoint);
    EXPECT_THAT(endpoint.error().message, HasSubstr("no sound server"));
  }
  // A socket that takes connections and never answers.
  const std::string path = (folder / "hung").string();
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  testsupport::ScopedEnv hung("PULSE_SERVER", "unix:" + path);
  platform::Result<platform::audio::Endpoint> endpoint = PulseLoopbackSource(200).DefaultEndpoint();
  ASSERT_FALSE(endpoint);
  EXPECT_THAT(endpoint.error().message, HasSubstr("did not answer in time"));
  // A session's connection ends at its stop, long before its bound.
  platform::Event stop(true);
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop.Set();
  });
  auto session = PulseLoopbackSource(600000).Open({"A", "A.monitor", 48000, 2}, stop);
  stopper.join();
  ASSERT_FALSE(session);
  EXPECT_THAT(session.error().message, HasSubstr("stopped"));
  close(listener);
}

// Frames the main window would get.
class FrameWindow {
 public:
  FrameWindow() {
    platform::WindowDescription description;
    description.className = "frames";
    description.messageOnly = true;
    hwnd = platform::CreateWindowHandle(description, [this](HWND, UINT msg, WPARAM, LPARAM lParam) {
      const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (msg == WM_COPYDATA && copy->dwData == COPYDATA_SPECTRUM && copy->lpData != nullptr) {
        const auto* values = static_cast<const int32_t*>(copy->lpData);
        const int32_t* peak = std::max_element(values, values + 500);
        if (*peak > 1000) peaks.push_back(static_cast<int>(peak - values));
      }
      return LRESULT{0};
    });
  }
  ~FrameWindow() { DestroyWindow(hwnd); }
  // Waits for a loud frame peaking at the bin.
  bool PeakAt(int bin) {
    peaks.clear();
    return ServeUntil([&] { return std::count(peaks.begin(), peaks.end(), bin) >= 3; });
  }
  HWND hwnd;
  std::vector<int> peaks;
};

TEST_F(PulseCaptureTest, CaptureFollowsTheDefaultSinkThroughRestarts) {
  FrameWindow frames;
  CAudioRecorImpl* recorder = CAudioRecorImpl::GetInstance();
  recorder->Command(9963, CAudioRecorImpl::kSetTarget, reinterpret_cast<LPARAM>(frames.hwnd));
  recorder->Command(9963, CAudioRecorImpl::kStart, 0);
  ASSERT_EQ(TheAudioManager().Capture().IsRunning(), 1);

  // 1500 Hz on A: bin 512 * 1500 / 48000 = 16.
  auto tone = Play("A", 1500);
  EXPECT_TRUE(frames.PeakAt(16));
  tone.reset();

  // The default moves to B; the silent stream of A finds out at its check.
  ASSERT_TRUE(server.Pactl("set-default-sink B"));
  tone = Play("B", 3000);
  EXPECT_TRUE(frames.PeakAt(32));
  tone.reset();

  // B goes: its recording ends (never moved) and capture comes back on A.
  ASSERT_TRUE(server.Unload("sink_name=B"));
  tone = Play("A", 1500);
  EXPECT_TRUE(frames.PeakAt(16));
  tone.reset();

  recorder->Command(9963, CAudioRecorImpl::kStop, 0);
  EXPECT_EQ(TheAudioManager().Capture().IsRunning(), 0);
  EXPECT_EQ(TheAudioManager().Capture().Impl()->RunsHeld(), 0u);
  recorder->Command(9963, CAudioRecorImpl::kSetTarget, 0);
}

}  // namespace
