#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/audiochip/AudioChipLibrary.h"
#include "platform/audiochip/SidetoneMixer.h"

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;
struct pa_time_event;

namespace platform::audiochip {

// The headset's audio chip as far as Linux can apply it: its PulseAudio sink
// (render, type 1) and source (capture, type 2), found by the ALSA card that
// shares the headset's USB device, else by the USB ids in the device's
// properties. The source's mute and volume are the microphone's; monitoring
// acts on the sidetone element of the headset's sound card, which works with
// or without a sound server (the card alone gives both endpoints). The chip's
// other properties have no control here: read and write fail. Every failing
// property is traced once per name. Pulse calls run on their own threaded
// loop; every wait is bounded. A sink or source the server adds later is
// announced with NoteEndpointsAdded, and so is a server that starts after
// the chip looked for it or comes back after it went away (restarted): the
// loop keeps reconnecting on its own.
class PulseAudioChip : public AudioChipLibrary {
 public:
  // Without a sidetone mixer: the one on the headset's ALSA cards.
  PulseAudioChip(uint16_t vendorId, uint16_t productId, std::string sysfsRoot = "/sys",
                 std::unique_ptr<SidetoneMixer> sidetone = nullptr);
  ~PulseAudioChip() override;
  PulseAudioChip(const PulseAudioChip&) = delete;
  PulseAudioChip& operator=(const PulseAudioChip&) = delete;

  // How long one Pulse request may take before it is given up.
  static constexpr int kWaitMilliseconds = 2000;

  int ConfLibInit() override;
  int CreateDeviceList() override;
  int GetDeviceCount(int listKind, uint32_t* count) override;
  int GetDeviceById(int listKind, uint32_t index, ConfLibDeviceInfo* info) override;
  int PropertyControl(ConfLibDeviceInfo info, const char* name, uint8_t* value,
                      const int32_t* aux, int access) override;

  // One Pulse request's answer; public for the callbacks only.
  struct Request;
  // The context's state changed (on the loop's thread, its lock held).
  void OnContextState(pa_context* context, int state);
  // The wait before the next reconnection is over (on the loop's thread).
  void OnReconnectTimer();

  // The first wait before connecting again to a server that is not there,
  // doubled after each failed try up to the longest.
  static constexpr int kFirstReconnectMs = 1000;
  static constexpr int kLongestReconnectMs = 8000;

 private:
  // Connects to the sound server unless connected: false when it is not there.
  bool Connect();
  // A new context connecting to the server, in place of the old one; false
  // when it could not even start. The loop's lock held.
  bool StartContext();
  // Drops the context and any reconnection; the loop's lock held.
  void DropContext();
  void Disconnect();
  // Tries to connect again after the current wait; the loop's lock held.
  void ScheduleReconnect();
  // Asks for the sink and source events; the loop's lock held.
  void Subscribe();
  // Takes the headset's sink and source from the server's lists: false when
  // they could not be listed.
  bool ListPulseDevices(const std::set<int>& cards);
  // Starts an operation under the loop's lock and waits for its answer, at
  // most kWaitMilliseconds; an answer that is late is cancelled.
  bool Run(Request& request, const std::function<pa_operation*(pa_context*)>& start);
  int ReadSource(uint32_t index, const std::string& name, uint8_t* value);
  int WriteSource(uint32_t index, const std::string& name, const uint8_t* value);
  void TraceOnce(const std::string& text);
  // Traces a property's failure, once per property name whatever the reason.
  void TraceProperty(const std::string& name, const std::string& reason);

  uint16_t vendorId_;
  uint16_t productId_;
  std::string sysfsRoot_;
  std::unique_ptr<SidetoneMixer> sidetone_;

  std::mutex callMutex_;  // one caller at a time
  pa_threaded_mainloop* loop_ = nullptr;
  // Under the loop's lock:
  pa_context* context_ = nullptr;
  bool contextReady_ = false;  // the current context reached READY
  bool reconnecting_ = false;  // the current context is the loop's own retry
  pa_time_event* reconnectTimer_ = nullptr;
  int reconnectDelayMs_ = kFirstReconnectMs;
  std::optional<uint32_t> sink_;
  std::optional<uint32_t> source_;

  std::mutex stateMutex_;  // guards contextState_
  std::condition_variable stateChanged_;
  int contextState_ = 0;

  std::mutex traceMutex_;
  std::set<std::string> traced_;
  std::set<std::string> tracedProperties_;
};

}  // namespace platform::audiochip
