#include "storage/ProfileWriter.h"

#include <pthread.h>

#include "platform/message/MessageLoop.h"

ProfileWriter& ProfileWriter::Instance() {
  // Never destroyed: the shell flushes at shut-down, and a thread still
  // waiting here at exit holds nothing.
  static ProfileWriter* writer = new ProfileWriter;
  return *writer;
}

ProfileWriter::ProfileWriter() : thread_([this] { Run(); }) {
  pthread_setname_np(thread_.native_handle(), "profile writer");
  thread_.detach();
}

void ProfileWriter::Submit(const std::string& path, Write write, Done done) {
  {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = queued_.insert_or_assign(path, Job{std::move(write), std::move(done)});
    if (inserted) order_.push_back(path);
  }
  wake_.notify_one();
}

int ProfileWriter::WaitIdle(const std::string& path) {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return inFlight_ != path && queued_.find(path) == queued_.end(); });
  const auto found = lastResult_.find(path);
  return found == lastResult_.end() ? 0 : found->second;
}

void ProfileWriter::WaitAllIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return inFlight_.empty() && queued_.empty(); });
}

uint64_t ProfileWriter::WritesRun() const {
  std::lock_guard lock(mutex_);
  return writesRun_;
}

void ProfileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return !order_.empty(); });
    std::string path = std::move(order_.front());
    order_.pop_front();
    auto found = queued_.find(path);
    Job job = std::move(found->second);
    queued_.erase(found);
    inFlight_ = path;
    lock.unlock();
    const int result = job.write();
    if (job.done) platform::PostUiTask([done = std::move(job.done), result] { done(result); });
    lock.lock();
    lastResult_[path] = result;
    ++writesRun_;
    inFlight_.clear();
    idle_.notify_all();
  }
}
