// The capture object and its thread against the fake sound server: what the
// sink is told and in which order, the default-sink check, restarts on a new
// sink, failures at each step, and stops that join.
#include <gmock/gmock.h>

#include "CaptureTestSupport.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"

using namespace capturetest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// A sink that writes down what it is told and starts its capture as the
// program's sink does.
class RecordingSink : public IPlaybackCaptureEvent {
 public:
  ~RecordingSink() override {
    capture.Stop();
    capture.Destroy();
  }
  void OnCaptureStarted(int periodMs) override { events.push_back("started " + std::to_string(periodMs)); }
  void OnCaptureStopped() override { events.push_back("stopped"); }
  void OnCaptureFormat(const WAVEFORMATEX* f) override {
    events.push_back("format " + std::to_string(f->wFormatTag) + " " + std::to_string(f->nChannels) +
                     " " + std::to_string(f->nSamplesPerSec) + " " +
                     std::to_string(f->nAvgBytesPerSec) + " " + std::to_string(f->nBlockAlign) +
                     " " + std::to_string(f->wBitsPerSample) + " " + std::to_string(f->cbSize));
  }
  void OnCaptureData(const uint8_t*, size_t bytes) override {
    events.push_back("data " + std::to_string(bytes));
  }
  int StartCapture() override {
    events.push_back("start capture");
    if (capture.IsRunning()) return 1;
    if (!capture.Init(this)) return 0;
    return capture.Start();
  }
  bool Saw(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }

  CLoopbackCapture capture;
  std::vector<std::string> events;
};

class LoopbackCaptureTest : public CaptureFixture {
 protected:
  RecordingSink sink;
};

TEST_F(LoopbackCaptureTest, NoticesComeInOrderAndAStopJoinsWithoutRestart) {
  source.SetDefault(Sink("Speakers", 44100, 6));
  ASSERT_EQ(sink.StartCapture(), 1);
  EXPECT_EQ(sink.capture.IsRunning(), 1);
  ASSERT_TRUE(ServeUntil([&] { return sink.Saw("started 5"); }));

  source.QueuePacket(Packet(960));
  ASSERT_TRUE(Tick());
  ASSERT_TRUE(ServeUntil([&] { return sink.Saw("data 1920"); }));
  EXPECT_THAT(sink.events, ElementsAre("start capture", "format 1 6 44100 529200 12 16 0",
                                       "started 5", "data 1920"));
  EXPECT_EQ(source.Count(Step::kGetBuffer), 1) << "a packet is read once";

  sink.capture.Stop();
  sink.capture.Destroy();
  EXPECT_EQ(sink.capture.IsRunning(), 0);
  EXPECT_EQ(sink.capture.Impl()->RunsHeld(), 0u);
  EXPECT_EQ(source.OpenSessions(), 0);
  platform::ProcessPendingMessages();
  EXPECT_EQ(sink.events.size(), 4u) << "a stopped run neither notifies nor restarts";
}

TEST_F(LoopbackCaptureTest, SilenceSleepsAndChecksTheDefaultSinkOnEvery32ndEmptyTick) {
  struct Case {
    const char* name;
    const char* newDefault;
    bool restarts;
  } const cases[] = {{"same sink", "Speakers", false},
                     {"same name in other case", "SPEAKERS", false},
                     {"another sink", "Headphones", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSink local;
    source.SetDefault(Sink("Speakers"));
    ASSERT_EQ(local.StartCapture(), 1);
    ASSERT_TRUE(ServeUntil([&] { return local.Saw("started 5"); }));
    const int checks = source.Count(Step::kCheck);
    const int polls = source.Count(Step::kPacketSize);
    ASSERT_TRUE(Ticks(31));
    EXPECT_EQ(source.Count(Step::kCheck), checks) << "31 empty ticks: no check yet";
    EXPECT_EQ(source.Count(Step::kPacketSize) - polls, CLoopbackCaptureImpl::kEmptyTicksBeforeSleep)
        << "then the thread sleeps through the silence";
    EXPECT_TRUE(source.Sleeping());
    source.SetDefault(Sink(c.newDefault));
    ASSERT_TRUE(Tick());
    ASSERT_TRUE(ServeUntil([&] { return source.Count(Step::kCheck) == checks + 1; }));
    EXPECT_EQ(local.capture.Impl()->EmptyTicks(), 0);
    if (c.restarts) {
      ASSERT_TRUE(ServeUntil([&] { return local.events.size() >= 7; }));
      EXPECT_THAT(local.events,
                  ElementsAre("start capture", "format 1 2 48000 192000 4 16 0", "started 5",
                              "stopped", "start capture", "format 1 2 48000 192000 4 16 0",
                              "started 5"));
      EXPECT_TRUE(trace.Contains("the default sink is now Headphones"));
      // The next check compares with the new sink: no more restarts.
      ASSERT_TRUE(Ticks(32));
      EXPECT_EQ(local.events.size(), 7u);
    } else {
      ASSERT_TRUE(Ticks(32));
      ASSERT_TRUE(ServeUntil([&] { return source.Count(Step::kCheck) == checks + 2; }));
      EXPECT_EQ(local.events.size(), 3u) << "the same sink keeps the run";
    }
    EXPECT_LE(local.capture.Impl()->RunsHeld(), 2u);
  }
}

TEST_F(LoopbackCaptureTest, PacketsDoNotCountAsEmptyTicks) {
  ASSERT_EQ(sink.StartCapture(), 1);
  ASSERT_TRUE(ServeUntil([&] { return sink.Saw("started 5"); }));
  for (int i = 0; i < 40; ++i) source.QueuePacket(Packet(960));
  ASSERT_TRUE(Ticks(40));
  EXPECT_EQ(sink.capture.Impl()->EmptyTicks(), 0);
  EXPECT_EQ(source.Count(Step::kCheck), 0);
}

TEST_F(LoopbackCaptureTest, SoundIsReadOnEveryTickAndWakesASleepingThreadAtOnce) {
  ASSERT_EQ(sink.StartCapture(), 1);
  ASSERT_TRUE(ServeUntil([&] { return sink.Saw("started 5"); }));
  // Music: a packet on every second tick, as the server's 10 ms fragments come.
  const int polls = source.Count(Step::kPacketSize);
  for (int i = 0; i < 40; ++i) {
    if (i % 2 == 0) source.QueuePacket(Packet(960));
    ASSERT_TRUE(Tick());
  }
  EXPECT_EQ(source.Count(Step::kPacketSize) - polls, 40);
  EXPECT_EQ(source.Count(Step::kSleep), 0);
  ASSERT_TRUE(ServeUntil([&] { return std::count(sink.events.begin(), sink.events.end(), "data 1920") == 20; }));

  // Silence: asleep after its empty ticks; the next sound is read without a tick.
  ASSERT_TRUE(Ticks(CLoopbackCaptureImpl::kEmptyTicksBeforeSleep));
  ASSERT_TRUE(ServeUntil([&] { return source.Sleeping(); }));
  source.QueuePacket(Packet(480));
  ASSERT_TRUE(ServeUntil([&] { return sink.Saw("data 960"); }));
  EXPECT_FALSE(trace.Contains("late"));
}

TEST_F(LoopbackCaptureTest, FailuresBeforeTheStreamRuns) {
  struct Case {
    const char* name;
    Step step;
    int started;  // what Start returns
    const char* traced;
  } const cases[] = {
      {"connection", Step::kOpen, 0, "cannot connect for Speakers"},
      {"recording", Step::kRecord, 1, "capture stays off"},
      {"stream start", Step::kStart, 1, "capture stays off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSink local;
    trace.Clear();
    const int opens = source.Count(Step::kOpen);
    source.FailOnce(c.step);
    EXPECT_EQ(local.StartCapture(), c.started);
    // The thread's restart request finds the run still held: it does nothing.
    ASSERT_TRUE(ServeUntil([&] { return local.events.size() >= 2 && local.events.back() == "start capture"; }));
    EXPECT_TRUE(trace.Contains(c.traced));
    EXPECT_FALSE(local.Saw("started 5"));
    EXPECT_FALSE(local.Saw("stopped"));
    EXPECT_EQ(source.Count(Step::kOpen), opens + 1) << "no second run";
    EXPECT_EQ(local.capture.IsRunning(), c.started);
    local.capture.Stop();
    local.capture.Destroy();
    EXPECT_EQ(local.capture.Impl()->RunsHeld(), 0u);
  }
}

TEST_F(LoopbackCaptureTest, AFailingStreamRestartsAfterTheCheckInterval) {
  ASSERT_EQ(sink.StartCapture(), 1);
  ASSERT_TRUE(ServeUntil([&] { return sink.Saw("started 5"); }));
  source.FailOnce(Step::kPacketSize);
  ASSERT_TRUE(Tick());
  // The run failed 5 ms after it started: it waits out the check interval.
  platform::ProcessPendingMessages();
  EXPECT_EQ(source.Count(Step::kOpen), 1);
  EXPECT_FALSE(sink.Saw("stopped"));
  clock.AdvanceWithoutDispatch(CLoopbackCaptureImpl::kCheckIntervalMs - 2 * CLoopbackCaptureImpl::kTickMs);
  platform::ProcessPendingMessages();
  EXPECT_EQ(source.Count(Step::kOpen), 1);
  clock.AdvanceWithoutDispatch(CLoopbackCaptureImpl::kTickMs);
  ASSERT_TRUE(ServeUntil([&] { return source.Count(Step::kOpen) == 2 && sink.events.size() >= 8; }));
  EXPECT_THAT(sink.events,
              ElementsAre("start capture", "format 1 2 48000 192000 4 16 0", "started 5",
                          "start capture", "stopped", "start capture",
                          "format 1 2 48000 192000 4 16 0", "started 5"));
  EXPECT_TRUE(trace.Contains("the recording ended; starting again"));
}

TEST_F(LoopbackCaptureTest, ARecordingThatEndsAtOnceRestartsOnTheNewDefault) {
  ASSERT_EQ(sink.StartCapture(), 1);
  ASSERT_TRUE(ServeUntil([&] { return sink.Saw("started 5"); }));
  ASSERT_TRUE(Ticks(40));
  // The sink is removed: its recording ends and the server names another.
  source.SetDefault(Sink("Headphones", 44100, 2));
  source.EndRecordings();  // wakes the thread sleeping through the silence
  ASSERT_TRUE(ServeUntil([&] { return sink.Saw("format 1 2 44100 176400 4 16 0"); }));
  ASSERT_TRUE(ServeUntil([&] { return sink.events.back() == "started 5"; }));
  EXPECT_EQ(sink.capture.IsRunning(), 1);
  source.QueuePacket(Packet(882));
  ASSERT_TRUE(Tick());
  ASSERT_TRUE(ServeUntil([&] { return sink.Saw("data 1764"); }));
}

TEST_F(LoopbackCaptureTest, AStopWhileTheThreadWaitsInASendJoinsInBound) {
  ASSERT_EQ(sink.StartCapture(), 1);
  ASSERT_TRUE(ServeUntil([&] { return sink.Saw("started 5"); }));
  source.QueuePacket(Packet(960));
  const int reads = source.Count(Step::kGetBuffer);
  clock.AdvanceWithoutDispatch(CLoopbackCaptureImpl::kTickMs);
  // The thread read the packet and now sends it; the UI thread does not serve.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (source.Count(Step::kGetBuffer) == reads && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::yield();
  ASSERT_GT(source.Count(Step::kGetBuffer), reads);
  sink.capture.Stop();
  EXPECT_FALSE(trace.Contains("late to stop"));
  EXPECT_FALSE(sink.Saw("data 1920")) << "the waiting send ended with 0";
  EXPECT_EQ(source.OpenSessions(), 0) << "the thread has ended";
  sink.capture.Destroy();
  platform::ProcessPendingMessages();
  EXPECT_EQ(sink.events.back(), "started 5") << "no stopped notice, no restart";
}

TEST_F(LoopbackCaptureTest, AHungCheckEndsAtItsStop) {
  ASSERT_EQ(sink.StartCapture(), 1);
  ASSERT_TRUE(ServeUntil([&] { return sink.Saw("started 5"); }));
  ASSERT_TRUE(Ticks(31));
  source.SetHung(true);
  const int checks = source.Count(Step::kCheck);
  clock.AdvanceWithoutDispatch(CLoopbackCaptureImpl::kTickMs);
  ASSERT_TRUE(ServeUntil([&] { return source.Count(Step::kCheck) > checks; }));
  sink.capture.Stop();
  EXPECT_FALSE(trace.Contains("late to stop"));
  EXPECT_EQ(source.OpenSessions(), 0);
}

TEST_F(LoopbackCaptureTest, InitWithoutServerOrSinkFailsAndSaysWhy) {
  struct Case {
    const char* name;
    bool answering;
    bool sink;
    const char* why;
  } const cases[] = {{"no server", false, true, "no sound server"},
                     {"no default sink", true, false, "no default sink"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source.SetAnswering(c.answering);
    source.SetDefault(c.sink ? std::optional(Sink("Speakers")) : std::nullopt);
    CLoopbackCapture capture;
    EXPECT_EQ(capture.Init(&sink), 0);
    EXPECT_THAT(capture.Impl()->LastError(), HasSubstr(c.why));
    EXPECT_EQ(capture.Impl()->RunsHeld(), 0u) << "the window made for it is gone";
    EXPECT_EQ(capture.Start(), 0);
  }
}

TEST_F(LoopbackCaptureTest, TheCaptureWindowIsMessageOnlyOfItsClass) {
  CLoopbackCapture capture;
  ASSERT_EQ(capture.Init(&sink), 1);
  const HWND window = capture.Impl()->MessageWindow();
  EXPECT_TRUE(platform::IsMessageOnlyWindow(window));
  EXPECT_EQ(platform::GetWindowClass(window), "audio_cpature_message_class");
  EXPECT_EQ(capture.Init(&sink), 1) << "once initialised, Init changes nothing";
  EXPECT_EQ(capture.Impl()->MessageWindow(), window);
  capture.Destroy();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(SendMessageW(window, UWM_CAPTURE_STATE_MSG, kCaptureRestart, 0), 0);
  EXPECT_EQ(sink.events.size(), 0u);
}

}  // namespace
