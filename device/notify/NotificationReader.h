#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "device/notify/NotificationTable.h"
#include "platform/sync/Event.h"
#include "platform/thread/WorkerThread.h"

class CHidDevice;

// The thread that reads one notification link: it blocks on the link's input
// reports, takes each report's code and hands on what the reader's column of
// the action table says. While the link is closed, or after a failed read
// (the device was unplugged), it waits for its stop; a link that opens again
// gets a new reader.
class NotificationReader {
 public:
  struct Link {
    CHidDevice* device = nullptr;      // the link's notification interface
    std::atomic<int>* open = nullptr;  // nonzero while that interface is open
  };
  // Runs on the reader thread for every code the column acts on.
  using Deliver = std::function<void(NotifyAction action, uint16_t code)>;

  NotificationReader() = default;
  ~NotificationReader();
  NotificationReader(const NotificationReader&) = delete;
  NotificationReader& operator=(const NotificationReader&) = delete;

  // Starts a reader; one already running is stopped first.
  void Start(Link link, NotifyReaderColumn column, const char* exitLine, Deliver deliver,
             uint32_t stopBoundMs);
  // Sets the stop event, ends the pending read and joins the thread. Nothing
  // when no reader was started.
  void Stop();
  bool IsStarted() const { return stop_ != nullptr; }
  // Whether a stop has ended the link's transfers since the last call; such
  // an interface fails every read until it is opened again.
  bool TakeLinkCancelled() { return std::exchange(linkCancelled_, false); }

  // The code of one received report: the first usage of the first button
  // item of the report's id that has room for one; -1 when the
  // report does not decode or carries no such item.
  static int DecodeCode(CHidDevice& device, const uint8_t* report, uint32_t length);

 private:
  static void Run(Link link, NotifyReaderColumn column, const char* exitLine,
                  const Deliver& deliver, platform::Event& stop);

  platform::WorkerThread thread_;
  std::unique_ptr<platform::Event> stop_;
  Link link_;
  uint32_t stopBoundMs_ = 0;
  bool linkCancelled_ = false;
};
