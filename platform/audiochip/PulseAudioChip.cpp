#include "platform/audiochip/PulseAudioChip.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/audio/PulseContext.h"
#include "platform/audiochip/AlsaSidetoneMixer.h"
#include "platform/audiochip/PropertyText.h"
#include "platform/audiochip/SidetoneProperties.h"
#include "platform/audiochip/UsbSoundCards.h"
#include "platform/trace/DebugOutput.h"

namespace platform::audiochip {

namespace {

constexpr const char* kFeatureText = "0,0,0,0,0,0,0";
constexpr uint32_t kRenderType = 1;
constexpr uint32_t kCaptureType = 2;
// The index of an endpoint that the headset's sound card gives while the sound
// server has no sink or source of it: only its sidetone can be controlled.
constexpr uint32_t kCardOnly = PA_INVALID_INDEX;

// A sink or source and what identifies its hardware.
struct PulseDevice {
  uint32_t index = PA_INVALID_INDEX;
  bool monitor = false;
  std::optional<int> alsaCard;
  std::optional<uint16_t> vendorId;
  std::optional<uint16_t> productId;
};

// "1234" or "0x1234".
std::optional<uint16_t> ParseUsbId(const char* text) {
  if (text == nullptr) return std::nullopt;
  std::string_view view(text);
  if (view.size() > 2 && view[0] == '0' && (view[1] == 'x' || view[1] == 'X')) view.remove_prefix(2);
  uint16_t value = 0;
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value, 16);
  if (view.empty() || error != std::errc() || end != view.data() + view.size()) return std::nullopt;
  return value;
}

std::optional<int> ParseCard(const char* text) {
  if (text == nullptr) return std::nullopt;
  std::string_view view(text);
  int value = 0;
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (view.empty() || error != std::errc() || end != view.data() + view.size()) return std::nullopt;
  return value;
}

PulseDevice DeviceOf(uint32_t index, bool monitor, const pa_proplist* properties) {
  PulseDevice device;
  device.index = index;
  device.monitor = monitor;
  device.alsaCard = ParseCard(pa_proplist_gets(properties, "alsa.card"));
  device.vendorId = ParseUsbId(pa_proplist_gets(properties, PA_PROP_DEVICE_VENDOR_ID));
  device.productId = ParseUsbId(pa_proplist_gets(properties, PA_PROP_DEVICE_PRODUCT_ID));
  return device;
}

bool IsSourceControl(std::string_view name) {
  return name == "MuteControl" || name == "VolumeScalarControl" || name == "VolumeControl";
}

}  // namespace

struct PulseAudioChip::Request {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  bool ok = false;
  std::vector<PulseDevice> devices;
  pa_cvolume volume{};
  bool muted = false;

  void Finish(bool success) {
    {
      std::lock_guard lock(mutex);
      done = true;
      ok = success;
    }
    answered.notify_all();
  }
};

namespace {

using Request = PulseAudioChip::Request;

void OnSinkList(pa_context*, const pa_sink_info* info, int eol, void* data) {
  auto* request = static_cast<Request*>(data);
  if (eol != 0) {
    request->Finish(eol > 0);
    return;
  }
  request->devices.push_back(DeviceOf(info->index, false, info->proplist));
}

void OnSourceList(pa_context*, const pa_source_info* info, int eol, void* data) {
  auto* request = static_cast<Request*>(data);
  if (eol != 0) {
    request->Finish(eol > 0);
    return;
  }
  request->devices.push_back(
      DeviceOf(info->index, info->monitor_of_sink != PA_INVALID_INDEX, info->proplist));
}

void OnSourceInfo(pa_context*, const pa_source_info* info, int eol, void* data) {
  auto* request = static_cast<Request*>(data);
  if (eol != 0) {
    // The end after an entry: found; an end alone (or an error): no such source.
    request->Finish(eol > 0 && request->ok);
    return;
  }
  request->volume = info->volume;
  request->muted = info->mute != 0;
  request->ok = true;
}

void OnSuccess(pa_context*, int success, void* data) {
  static_cast<Request*>(data)->Finish(success != 0);
}

void OnStateChange(pa_context* context, void* data) {
  static_cast<PulseAudioChip*>(data)->OnContextState(context, pa_context_get_state(context));
}

void OnReconnectDue(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
  static_cast<PulseAudioChip*>(data)->OnReconnectTimer();
}

// The server may add the headset's sink and source a while after the headset
// arrived: any new one makes the UI thread look for its endpoints again.
void OnSubscription(pa_context*, pa_subscription_event_type_t type, uint32_t, void*) {
  if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_NEW) NoteEndpointsAdded();
}

}  // namespace

PulseAudioChip::PulseAudioChip(uint16_t vendorId, uint16_t productId, std::string sysfsRoot,
                               std::unique_ptr<SidetoneMixer> sidetone)
    : vendorId_(vendorId),
      productId_(productId),
      sysfsRoot_(std::move(sysfsRoot)),
      sidetone_(sidetone ? std::move(sidetone)
                         : std::make_unique<AlsaSidetoneMixer>(
                               HeadsetCardMixers(vendorId, productId, sysfsRoot_))) {}

PulseAudioChip::~PulseAudioChip() {
  std::lock_guard call(callMutex_);
  Disconnect();
  if (loop_ != nullptr) {
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
  }
}

void PulseAudioChip::OnContextState(pa_context* context, int state) {
  if (context == context_) {
    if (state == PA_CONTEXT_READY) {
      contextReady_ = true;
      reconnectDelayMs_ = kFirstReconnectMs;
      if (reconnecting_) {
        // The UI thread's Connect subscribes to its own context.
        reconnecting_ = false;
        Subscribe();
        DebugOutput("audio chip: connected to the sound server\n");
        NoteEndpointsAdded();
      }
    } else if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
      // A server that was there went away, or a retry failed: try again later.
      if (contextReady_ || reconnecting_) {
        if (contextReady_) DebugOutput("audio chip: the sound server went away; reconnecting\n");
        contextReady_ = false;
        ScheduleReconnect();
      }
    }
  }
  {
    std::lock_guard lock(stateMutex_);
    contextState_ = state;
  }
  stateChanged_.notify_all();
}

void PulseAudioChip::ScheduleReconnect() {
  if (reconnectTimer_ != nullptr) return;
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  timeval due{};
  pa_gettimeofday(&due);
  pa_timeval_add(&due, static_cast<pa_usec_t>(reconnectDelayMs_) * PA_USEC_PER_MSEC);
  reconnectTimer_ = api->time_new(api, &due, OnReconnectDue, this);
  reconnectDelayMs_ = std::min(reconnectDelayMs_ * 2, kLongestReconnectMs);
}

void PulseAudioChip::OnReconnectTimer() {
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  api->time_free(reconnectTimer_);
  reconnectTimer_ = nullptr;
  if (StartContext()) {
    reconnecting_ = true;  // its state callbacks come after this returns
  } else {
    ScheduleReconnect();
  }
}

bool PulseAudioChip::StartContext() {
  DropContext();
  {
    std::lock_guard lock(stateMutex_);
    contextState_ = PA_CONTEXT_UNCONNECTED;
  }
  context_ = audio::ConnectPulseContext(pa_threaded_mainloop_get_api(loop_), OnStateChange, this);
  return context_ != nullptr;
}

void PulseAudioChip::Subscribe() {
  pa_context_set_subscribe_callback(context_, OnSubscription, nullptr);
  if (pa_operation* subscribe = pa_context_subscribe(
          context_,
          static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE),
          nullptr, nullptr)) {
    pa_operation_unref(subscribe);
  }
}

bool PulseAudioChip::Connect() {
  if (loop_ == nullptr) {
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr || pa_threaded_mainloop_start(loop_) < 0) {
      if (loop_ != nullptr) pa_threaded_mainloop_free(loop_);
      loop_ = nullptr;
      TraceOnce("audio chip: no Pulse loop");
      return false;
    }
  }
  pa_threaded_mainloop_lock(loop_);
  if (context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY) {
    pa_threaded_mainloop_unlock(loop_);
    return true;
  }
  const bool started = StartContext();
  pa_threaded_mainloop_unlock(loop_);

  int state = PA_CONTEXT_FAILED;
  if (started) {
    std::unique_lock lock(stateMutex_);
    stateChanged_.wait_for(lock, std::chrono::milliseconds(kWaitMilliseconds), [this] {
      return contextState_ == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(
                                                      static_cast<pa_context_state_t>(contextState_));
    });
    state = contextState_;
  }
  pa_threaded_mainloop_lock(loop_);
  if (state == PA_CONTEXT_READY && context_ != nullptr &&
      pa_context_get_state(context_) == PA_CONTEXT_READY) {
    Subscribe();
    pa_threaded_mainloop_unlock(loop_);
    return true;
  }
  DropContext();
  // The server may start later (a session that starts the program first) or
  // be restarting: the loop keeps trying.
  ScheduleReconnect();
  pa_threaded_mainloop_unlock(loop_);
  TraceOnce("audio chip: no PulseAudio server; the headset's sink and source are not there");
  return false;
}

void PulseAudioChip::DropContext() {
  if (reconnectTimer_ != nullptr) {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    api->time_free(reconnectTimer_);
    reconnectTimer_ = nullptr;
  }
  reconnecting_ = false;
  contextReady_ = false;
  if (context_ == nullptr) return;
  pa_context_set_state_callback(context_, nullptr, nullptr);
  pa_context_set_subscribe_callback(context_, nullptr, nullptr);
  pa_context_disconnect(context_);
  pa_context_unref(context_);
  context_ = nullptr;
}

void PulseAudioChip::Disconnect() {
  if (loop_ == nullptr) return;
  pa_threaded_mainloop_lock(loop_);
  DropContext();
  pa_threaded_mainloop_unlock(loop_);
}

bool PulseAudioChip::Run(Request& request,
                         const std::function<pa_operation*(pa_context*)>& start) {
  if (loop_ == nullptr) return false;
  pa_threaded_mainloop_lock(loop_);
  pa_operation* operation = context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY
                                ? start(context_)
                                : nullptr;
  pa_threaded_mainloop_unlock(loop_);
  if (operation == nullptr) return false;
  {
    std::unique_lock lock(request.mutex);
    request.answered.wait_for(lock, std::chrono::milliseconds(kWaitMilliseconds),
                              [&] { return request.done; });
  }
  // Callbacks run only with the loop locked: once cancelled under the lock,
  // none touches the request again.
  pa_threaded_mainloop_lock(loop_);
  if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
  pa_operation_unref(operation);
  pa_threaded_mainloop_unlock(loop_);
  std::lock_guard lock(request.mutex);
  if (!request.done) TraceOnce("audio chip: a PulseAudio request timed out");
  return request.done && request.ok;
}

void PulseAudioChip::TraceOnce(const std::string& text) {
  {
    std::lock_guard lock(traceMutex_);
    if (!traced_.insert(text).second) return;
  }
  DebugOutput(text);
}

void PulseAudioChip::TraceProperty(const std::string& name, const std::string& reason) {
  {
    std::lock_guard lock(traceMutex_);
    if (!tracedProperties_.insert(name).second) return;
  }
  DebugOutput("audio chip: \"" + name + "\" " + reason);
}

int PulseAudioChip::ConfLibInit() {
  std::lock_guard call(callMutex_);
  // No server is no failure of the library: the headset then has no sink or source.
  Connect();
  return 0;
}

int PulseAudioChip::CreateDeviceList() {
  std::lock_guard call(callMutex_);
  sink_.reset();
  source_.reset();
  const std::set<int> cards = UsbSoundCards(vendorId_, productId_, sysfsRoot_);
  const bool listed = Connect() && ListPulseDevices(cards);
  // The card alone still carries the sidetone, with or without a sound server.
  if (!cards.empty()) {
    if (!sink_) sink_ = kCardOnly;
    if (!source_) source_ = kCardOnly;
  }
  return listed || !cards.empty() ? 0 : -1;
}

bool PulseAudioChip::ListPulseDevices(const std::set<int>& cards) {
  auto isHeadset = [&](const PulseDevice& device) {
    if (device.alsaCard && cards.count(*device.alsaCard) != 0) return true;
    return device.vendorId == vendorId_ && device.productId == productId_;
  };
  Request sinks;
  if (!Run(sinks, [&](pa_context* context) {
        return pa_context_get_sink_info_list(context, OnSinkList, &sinks);
      })) {
    return false;
  }
  Request sources;
  if (!Run(sources, [&](pa_context* context) {
        return pa_context_get_source_info_list(context, OnSourceList, &sources);
      })) {
    return false;
  }
  for (const PulseDevice& device : sinks.devices) {
    if (isHeadset(device)) {
      sink_ = device.index;
      break;
    }
  }
  for (const PulseDevice& device : sources.devices) {
    if (!device.monitor && isHeadset(device)) {
      source_ = device.index;
      break;
    }
  }
  return true;
}

int PulseAudioChip::GetDeviceCount(int listKind, uint32_t* count) {
  std::lock_guard call(callMutex_);
  if (count == nullptr) return -1;
  if (listKind == kRenderList) {
    *count = sink_ ? 1 : 0;
  } else if (listKind == kCaptureList) {
    *count = source_ ? 1 : 0;
  } else {
    return -1;
  }
  return 0;
}

int PulseAudioChip::GetDeviceById(int listKind, uint32_t index, ConfLibDeviceInfo* info) {
  std::lock_guard call(callMutex_);
  if (info == nullptr || index != 0) return -1;
  const std::optional<uint32_t>& device = listKind == kRenderList    ? sink_
                                          : listKind == kCaptureList ? source_
                                                                     : std::nullopt;
  if (!device) return -1;
  *info = {*device, listKind == kRenderList ? kRenderType : kCaptureType, 0, 1};
  return 0;
}

int PulseAudioChip::PropertyControl(ConfLibDeviceInfo info, const char* name, uint8_t* value,
                                    const int32_t* /*aux*/, int access) {
  std::lock_guard call(callMutex_);
  if (name == nullptr || value == nullptr) return -1;
  const bool render = info.type == kRenderType && sink_ && info.word0 == *sink_;
  const bool capture = info.type == kCaptureType && source_ && info.word0 == *source_;
  if (!render && !capture) return -1;
  const std::string property = name;
  if (property == "GetSupportFeature") {
    if (access != kPropertyRead) return -1;
    PutText(value, kFeatureText);
    return 0;
  }
  if (IsSidetoneProperty(property)) {
    if (!capture) {
      TraceProperty(property, "belongs to the capture endpoint");
      return -1;
    }
    const Result<void> done = SidetonePropertyControl(*sidetone_, property, value, access);
    if (done) return 0;
    TraceProperty(property, "failed: " + done.error().message);
    return -1;
  }
  if (capture && IsSourceControl(property)) {
    if (info.word0 == kCardOnly) {
      TraceProperty(property, "failed: the sound server has no source of the headset");
      return -1;
    }
    return access == kPropertyWrite ? WriteSource(info.word0, property, value)
                                    : ReadSource(info.word0, property, value);
  }
  TraceProperty(property, "has no control on Linux; kept, not applied");
  return -1;
}

int PulseAudioChip::ReadSource(uint32_t index, const std::string& name, uint8_t* value) {
  Request request;
  if (!Run(request, [&](pa_context* context) {
        return pa_context_get_source_info_by_index(context, index, OnSourceInfo, &request);
      })) {
    return -1;
  }
  if (name == "MuteControl") {
    PutText(value, request.muted ? "1" : "0");
    return 0;
  }
  const pa_volume_t volume = pa_cvolume_avg(&request.volume);
  if (name == "VolumeScalarControl") {
    PutNumber(value, std::clamp(static_cast<float>(volume) / PA_VOLUME_NORM, 0.0f, 1.0f));
  } else {
    const double decibels = volume == PA_VOLUME_MUTED ? PA_DECIBEL_MININFTY
                                                      : pa_sw_volume_to_dB(volume);
    PutNumber(value, static_cast<float>(decibels));
  }
  return 0;
}

int PulseAudioChip::WriteSource(uint32_t index, const std::string& name, const uint8_t* value) {
  if (name == "MuteControl") {
    const int32_t muted = TakeInteger(value);
    Request request;
    return Run(request,
               [&](pa_context* context) {
                 return pa_context_set_source_mute_by_index(context, index, muted != 0, OnSuccess,
                                                            &request);
               })
               ? 0
               : -1;
  }
  const float level = TakeFloat(value);
  if (!std::isfinite(level)) return -1;
  pa_volume_t volume = 0;
  if (name == "VolumeScalarControl") {
    volume = static_cast<pa_volume_t>(std::lround(std::clamp(level, 0.0f, 1.0f) * PA_VOLUME_NORM));
  } else {
    volume = std::min(pa_sw_volume_from_dB(level), static_cast<pa_volume_t>(PA_VOLUME_NORM));
  }
  // The source's channel count comes with its current volume.
  Request current;
  if (!Run(current, [&](pa_context* context) {
        return pa_context_get_source_info_by_index(context, index, OnSourceInfo, &current);
      })) {
    return -1;
  }
  pa_cvolume channels = current.volume;
  pa_cvolume_set(&channels, current.volume.channels, volume);
  Request request;
  return Run(request,
             [&](pa_context* context) {
               return pa_context_set_source_volume_by_index(context, index, &channels, OnSuccess,
                                                            &request);
             })
             ? 0
             : -1;
}

}  // namespace platform::audiochip
