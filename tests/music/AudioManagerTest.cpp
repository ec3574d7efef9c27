// The program's sink and recorder over the fake sound server: the command
// table, the notices and spectrum frames the target window gets, a capture
// that cannot start tried again at 1, 2, 4, 8, 8 s, and the render side.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

#include "CaptureTestSupport.h"
#include "messages/CopyDataKinds.h"
#include "music/AudioManager.h"
#include "music/AudioRecorder.h"
#include "platform/message/Window.h"

using namespace capturetest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A window of the UI thread that keeps what WM_COPYDATA brings.
class TargetWindow {
 public:
  struct Copy {
    ULONG_PTR kind;
    DWORD bytes;
    bool hasData;
    std::vector<int32_t> frame;
  };
  TargetWindow() {
    platform::WindowDescription description;
    description.className = "capture-target";
    description.messageOnly = true;
    hwnd = platform::CreateWindowHandle(description, [this](HWND, UINT msg, WPARAM, LPARAM lParam) {
      if (msg != WM_COPYDATA) return LRESULT{0};
      const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      Copy kept{copy->dwData, copy->cbData, copy->lpData != nullptr, {}};
      if (copy->dwData == COPYDATA_SPECTRUM && copy->lpData != nullptr) {
        const auto* values = static_cast<const int32_t*>(copy->lpData);
        kept.frame.assign(values, values + copy->cbData / sizeof(int32_t));
      }
      copies.push_back(std::move(kept));
      return LRESULT{1};
    });
  }
  ~TargetWindow() { DestroyWindow(hwnd); }
  std::vector<ULONG_PTR> Kinds() const {
    std::vector<ULONG_PTR> kinds;
    for (const Copy& copy : copies) kinds.push_back(copy.kind);
    return kinds;
  }
  HWND hwnd = nullptr;
  std::vector<Copy> copies;
};

void Command(WORD command, LPARAM value = 0, int magic = CAudioRecorImpl::kCommandMagic) {
  CAudioRecorImpl::GetInstance()->Command(magic, command, value);
}

class AudioManagerTest : public CaptureFixture {
 protected:
  void SetUp() override {
    CaptureFixture::SetUp();
    Command(CAudioRecorImpl::kSetTarget, reinterpret_cast<LPARAM>(target.hwnd));
  }
  void TearDown() override {
    Command(CAudioRecorImpl::kStop);
    Command(CAudioRecorImpl::kSetTarget, 0);
    CaptureFixture::TearDown();
  }
  // Ticks of a thread that may not have begun its first wait yet (the sink
  // ignores the started notice): the clock moves until the thread polled, or
  // sleeps through the silence.
  bool RunningTicks(int count) {
    for (int i = 0; i < count; ++i) {
      const int polls = source.Count(Step::kPacketSize) + 1;
      const auto done = [&] {
        return source.Count(Step::kPacketSize) >= polls || source.Sleeping();
      };
      do {
        clock.AdvanceWithoutDispatch(CLoopbackCaptureImpl::kTickMs);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < giveUp)
          platform::ProcessPendingMessages();
        if (clock.NowMs() > start_ + 600000) return false;
      } while (!done());
    }
    return true;
  }

  CAudioManager& manager = TheAudioManager();
  TargetWindow target;
  const uint64_t start_ = clock.NowMs();
};

TEST_F(AudioManagerTest, CommandTable) {
  // Another magic number: nothing, whatever the command.
  for (WORD command : {0, 1, 2}) Command(command, 0, 9962);
  EXPECT_THAT(target.copies, IsEmpty());
  EXPECT_EQ(CAudioRecorImpl::TargetWindow(), target.hwnd);
  EXPECT_EQ(source.Count(Step::kOpen), 0);

  Command(1);
  EXPECT_EQ(manager.Capture().IsRunning(), 1);
  EXPECT_EQ(trace.Count("1123123dadwe"), 1u);
  // A second start only notifies and traces again.
  Command(1);
  EXPECT_EQ(trace.Count("1123123dadwe"), 2u);
  EXPECT_EQ(source.Count(Step::kOpen), 1);
  Command(7);
  Command(2);
  EXPECT_EQ(manager.Capture().IsRunning(), 0);
  EXPECT_EQ(source.OpenSessions(), 0);
  EXPECT_THAT(target.Kinds(), ElementsAre(COPYDATA_CAPTURE_STARTED, COPYDATA_CAPTURE_STARTED,
                                          COPYDATA_CAPTURE_STOPPED));
  for (const TargetWindow::Copy& notice : target.copies) {
    EXPECT_EQ(notice.bytes, 2000u);
    EXPECT_FALSE(notice.hasData);
  }
}

TEST_F(AudioManagerTest, APacketBecomesASpectrumFrameForTheTarget) {
  Command(1);
  ASSERT_TRUE(ServeUntil([&] { return manager.StoredFormat() != nullptr; }));
  // A tone at bin 64 of the 1024 values, amplitude 100: about 1600 there.
  std::vector<int16_t> tone(1024);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<int16_t>(std::lround(100 * std::sin(2 * M_PI * 64 * i / 1024.0)));
  const auto* bytes = reinterpret_cast<const uint8_t*>(tone.data());
  source.QueuePacket({bytes, bytes + 2048});
  ASSERT_TRUE(RunningTicks(1));
  ASSERT_TRUE(ServeUntil([&] { return target.copies.size() == 2; }));
  const TargetWindow::Copy& frame = target.copies.back();
  EXPECT_EQ(frame.kind, COPYDATA_SPECTRUM);
  EXPECT_EQ(frame.bytes, 2000u);
  ASSERT_EQ(frame.frame.size(), 500u);
  EXPECT_EQ(frame.frame[0], 0);
  EXPECT_NEAR(frame.frame[64], 1600, 16);
  EXPECT_EQ(std::max_element(frame.frame.begin(), frame.frame.end()) - frame.frame.begin(), 64);
  EXPECT_THAT(manager.Spectrum(), testing::Each(0)) << "zeroed once sent";

  // Without a target the frame is computed and kept.
  Command(CAudioRecorImpl::kSetTarget, 0);
  source.QueuePacket({bytes, bytes + 2048});
  ASSERT_TRUE(Tick());
  ASSERT_TRUE(ServeUntil([&] { return manager.Spectrum()[64] != 0; }));
  EXPECT_EQ(target.copies.size(), 2u);
}

TEST_F(AudioManagerTest, ACaptureWithoutServerIsTriedAgainUntilTheServerAnswers) {
  source.SetAnswering(false);
  Command(1);
  EXPECT_EQ(manager.Capture().IsRunning(), 0);
  EXPECT_EQ(trace.Count("1123123dadwe"), 0u) << "no start trace";
  std::vector<uint32_t> waits;
  for (int i = 0; i < 5; ++i) {
    waits.push_back(manager.PendingRetryMs());
    const int queries = source.DefaultQueries();
    clock.Advance(manager.PendingRetryMs() - 1);
    EXPECT_EQ(source.DefaultQueries(), queries) << "not before its time";
    clock.Advance(1);
    EXPECT_EQ(source.DefaultQueries(), queries + 1);
  }
  EXPECT_THAT(waits, ElementsAre(1000, 2000, 4000, 8000, 8000));
  EXPECT_EQ(trace.Count("music capture: off (no sound server)"), 1u) << "once per outage";

  source.SetAnswering(true);
  clock.Advance(8000);
  EXPECT_EQ(manager.Capture().IsRunning(), 1);
  EXPECT_EQ(manager.PendingRetryMs(), 0u);

  // The server goes away under a running capture: it restarts, then waits
  // for the server from 1 s again, and says so once more.
  ASSERT_TRUE(ServeUntil([&] { return manager.StoredFormat() != nullptr; }));
  ASSERT_TRUE(RunningTicks(40));
  source.SetAnswering(false);  // wakes the thread sleeping through the silence
  ASSERT_TRUE(ServeUntil([&] { return manager.PendingRetryMs() != 0; }));
  EXPECT_EQ(manager.PendingRetryMs(), 1000u);
  EXPECT_EQ(trace.Count("music capture: off (no sound server)"), 2u);
  source.SetAnswering(true);
  clock.Advance(1000);
  EXPECT_EQ(manager.Capture().IsRunning(), 1);

  // A stop ends the retries.
  Command(2);
  source.SetAnswering(false);
  Command(1);
  ASSERT_NE(manager.PendingRetryMs(), 0u);
  Command(2);
  const int queries = source.DefaultQueries();
  clock.Advance(20000);
  EXPECT_EQ(source.DefaultQueries(), queries);
}

TEST(AudioManagerSpectrumTest, ASoundAfterASilenceOrInANewRunIsTransformedAlone) {
  testsupport::FakeClockScope clock;
  CPlaybackEventHandler handler;
  CAudioManager manager(&handler);
  ASSERT_EQ(CAudioRecorImpl::TargetWindow(), nullptr);
  // Stereo tones at exact bins: 32 (the last sound) and 16 (the next one).
  auto tone = [](int bin, size_t values) {
    std::vector<int16_t> out(values);
    for (size_t i = 0; i < values; ++i)
      out[i] = static_cast<int16_t>(std::lround(3000 * std::sin(2 * M_PI * bin * (i / 2 * 2) / 1024.0 + 0.5)));
    return out;
  };
  const std::vector<int16_t> last = tone(32, 1024);
  // The next sound begins inside its first packet, after silent sample frames.
  std::vector<int16_t> next(100, 0);
  const std::vector<int16_t> next16 = tone(16, 1024);
  next.insert(next.end(), next16.begin(), next16.begin() + 500);
  const std::vector<int16_t> rest(next16.begin() + 500, next16.end());
  const WAVEFORMATEX format = platform::audio::Pcm16Format(48000, 2);
  struct Case {
    const char* name;
    bool newRun;
    uint64_t gapMs;
    bool sameSound;
  } const cases[] = {
      {"the next packet of the same sound", false, 10, true},
      {"a packet at the silence bound", false, kSilenceGapMs, true},
      {"a packet after a silence", false, kSilenceGapMs + 1, false},
      {"a new run", true, 0, false},
  };
  for (const Case& c : cases) {
    manager.OnCaptureFormat(&format);
    manager.OnCaptureData(reinterpret_cast<const uint8_t*>(last.data()), 2048);
    EXPECT_GT(manager.Spectrum()[32], 4000) << c.name;
    if (c.newRun) manager.OnCaptureFormat(&format);
    clock.Advance(c.gapMs);
    manager.OnCaptureData(reinterpret_cast<const uint8_t*>(next.data()), next.size() * 2);
    if (c.sameSound) {
      // The kept values carry on: both tones are in the window.
      EXPECT_GT(manager.Spectrum()[32], 1000) << c.name;
      EXPECT_GT(manager.Spectrum()[16], 1000) << c.name;
    } else {
      // No frame until the window holds the new sound alone, then its bin only.
      EXPECT_GT(manager.Spectrum()[32], 4000) << c.name << ": no new frame yet";
      manager.OnCaptureData(reinterpret_cast<const uint8_t*>(rest.data()), rest.size() * 2);
      EXPECT_GT(manager.Spectrum()[16], 4000) << c.name;
      for (int bin : {1, 8, 15, 17, 24, 32, 64})
        EXPECT_LT(manager.Spectrum()[bin], 40) << c.name << ", bin " << bin;
    }
    clock.Advance(1000);
  }
}

TEST(AudioManagerRenderTest, FormatCopiesAndTheRenderQueue) {
  CPlaybackEventHandler handler;
  CAudioManager manager(&handler);
  WAVEFORMATEX out{};
  out.cbSize = 7;
  manager.GetRenderFormat(&out);
  EXPECT_EQ(out.wFormatTag, 0) << "no stored format: nothing copied";

  // A format with 2 extra bytes is kept whole; a reader expecting another
  // extra size gets the 18-byte base only.
  std::vector<uint8_t> withExtra(sizeof(WAVEFORMATEX) + 2);
  WAVEFORMATEX base = platform::audio::Pcm16Format(48000, 2);
  base.cbSize = 2;
  std::memcpy(withExtra.data(), &base, sizeof base);
  withExtra[18] = 0xAB;
  withExtra[19] = 0xCD;
  manager.OnCaptureFormat(reinterpret_cast<const WAVEFORMATEX*>(withExtra.data()));
  std::vector<uint8_t> same(sizeof(WAVEFORMATEX) + 2, 0xEE);
  reinterpret_cast<WAVEFORMATEX*>(same.data())->cbSize = 2;
  manager.GetRenderFormat(reinterpret_cast<WAVEFORMATEX*>(same.data()));
  EXPECT_EQ(same, withExtra);
  std::vector<uint8_t> other(sizeof(WAVEFORMATEX) + 2, 0xEE);
  reinterpret_cast<WAVEFORMATEX*>(other.data())->cbSize = 5;
  manager.GetRenderFormat(reinterpret_cast<WAVEFORMATEX*>(other.data()));
  EXPECT_EQ(reinterpret_cast<WAVEFORMATEX*>(other.data())->nSamplesPerSec, 48000u);
  EXPECT_EQ(other[18], 0xEE);

  // The queue plays across chunks; what it cannot fill is silence.
  manager.QueueChunk({1, 2, 3});
  manager.QueueChunk({4, 5});
  manager.OnRenderStarted();
  std::vector<uint8_t> buffer(4, 0x77);
  manager.OnRenderBuffer(buffer.data(), buffer.size());
  EXPECT_THAT(buffer, ElementsAre(1, 2, 3, 4));
  manager.OnRenderBuffer(buffer.data(), buffer.size());
  EXPECT_THAT(buffer, ElementsAre(5, 0, 0, 0));
  manager.ClearBuffers();
  EXPECT_EQ(manager.StoredFormat(), nullptr);
}

}  // namespace
