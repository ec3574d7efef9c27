#include "platform/trace/DebugOutput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/TraceCapture.h"

namespace {

TEST(DebugOutputTest, PassesTextUnchanged) {
  testsupport::TraceCapture capture;
  const std::vector<std::string> texts = {
      "readjsonFile 错误吗：：2\n",  // UTF-8 kept byte for byte
      "no line end",
      "",
      "%d %s stay literal",
  };
  for (const auto& text : texts) DebugOutput(text);
  EXPECT_EQ(capture.records(), texts);
}

TEST(DebugOutputTest, ConcurrentWritersLoseAndInterleaveNothing) {
  testsupport::TraceCapture capture;
  constexpr int kThreads = 16;
  constexpr int kLines = 2000;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        DebugOutput("thread " + std::to_string(t) + " line " + std::to_string(i) + "\n");
    });
  }
  for (auto& writer : writers) writer.join();

  auto records = capture.records();
  ASSERT_EQ(records.size(), size_t{kThreads * kLines});
  // Each thread's lines arrive whole and in its own order.
  std::vector<int> next(kThreads, 0);
  for (const auto& record : records) {
    int thread = -1, line = -1;
    ASSERT_EQ(std::sscanf(record.c_str(), "thread %d line %d\n", &thread, &line), 2) << record;
    ASSERT_EQ(record, "thread " + std::to_string(thread) + " line " + std::to_string(line) + "\n");
    EXPECT_EQ(line, next[thread]++);
  }
}

TEST(DebugOutputTest, RemovedSinkGetsNothingMore) {
  std::vector<std::string> first;
  {
    testsupport::TraceCapture capture;
    DebugOutput("inside");
    first = capture.records();
  }
  testsupport::TraceCapture later;
  DebugOutput("after");
  EXPECT_EQ(first, std::vector<std::string>{"inside"});
  EXPECT_EQ(later.records(), std::vector<std::string>{"after"});
}

// The standard-error writer ends a record with a line end only when it has none.
TEST(DebugOutputTest, StandardErrorWriterAddsLineEndOnlyWhenMissing) {
  struct Case {
    const char* name;
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"no line end", "abc", "abc\n"},
      {"has line end", "abc\n", "abc\n"},
      {"empty", "", "\n"},
      {"inner line end only", "a\nb", "a\nb\n"},
  };
  for (const auto& c : cases) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    int saved = ::dup(STDERR_FILENO);
    ::dup2(pipe_fds[1], STDERR_FILENO);
    platform::WriteTraceToStandardError(c.text);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(pipe_fds[1]);
    std::string got;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) got.append(buffer, size_t(n));
    ::close(pipe_fds[0]);
    EXPECT_EQ(got, c.written) << c.name;
  }
}

}  // namespace
