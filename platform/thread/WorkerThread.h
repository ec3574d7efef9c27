#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/sync/Event.h"

namespace platform {

// A named worker thread that stops cooperatively: the owner sets its stop
// event (manual reset) and joins it. Threads are never terminated: JoinFor
// waits past its bound, and a thread that misses the bound is traced (tests
// treat that as a failure). While the UI thread joins, it serves messages sent
// to its windows, so a worker blocked in SendMessage cannot deadlock the join.
class WorkerThread {
 public:
  WorkerThread();
  // Stops and joins a thread still running.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts the body on a new thread named `name` (at most 15 bytes shown).
  // `stop` is the thread's stop event; null uses the thread's own. Returns
  // false when a thread already runs or cannot be started.
  bool Start(std::string name, std::function<void()> body, Event* stop = nullptr);

  // The thread's stop event (the one given to Start, or its own).
  Event& StopEvent() { return *stop_; }
  void RequestStop() { stop_->Set(); }

  // Joins the thread. Returns true when it ended within `boundMs`. Otherwise
  // calls `onBoundMissed` once the bound has passed, traces, keeps joining and
  // returns false after it ended. Returns true at once without a thread.
  bool JoinFor(uint32_t boundMs, const std::function<void()>& onBoundMissed = {});

  bool IsRunning() const;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::unique_ptr<Event> ownStop_;
  Event* stop_;
  std::unique_ptr<Event> ended_;
  std::thread thread_;
};

// The stop event of the calling worker thread; null on other threads.
Event* CurrentStopEvent();

}  // namespace platform
