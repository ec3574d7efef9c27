#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// Writes profile files off the UI thread: one writer thread for the process
// takes queued writes in order, so at most one write per file is in flight,
// and a write queued for a file that has one waiting replaces it (only the
// newest content is written). The UI thread waits only when it must see a
// file whole (WaitIdle).
class ProfileWriter {
 public:
  using Write = std::function<int()>;      // runs on the writer thread: 0 or an errno
  using Done = std::function<void(int)>;   // posted to the UI thread with the result

  static ProfileWriter& Instance();

  // Queues the write of path. A queued write of the same path not started yet
  // is dropped in its favour (its done is not called).
  void Submit(const std::string& path, Write write, Done done);
  // Blocks until no write of path is queued or in flight; the result of the
  // last write of path (0 when there was none).
  int WaitIdle(const std::string& path);
  // Blocks until nothing is queued or in flight.
  void WaitAllIdle();
  // Writes run so far (for tests and figures).
  uint64_t WritesRun() const;

 private:
  ProfileWriter();
  void Run();

  struct Job {
    Write write;
    Done done;
  };
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::string> order_;   // paths in the order their writes were queued
  std::map<std::string, Job> queued_;
  std::string inFlight_;            // empty when the writer is between writes
  std::map<std::string, int> lastResult_;
  uint64_t writesRun_ = 0;
  std::thread thread_;
};
