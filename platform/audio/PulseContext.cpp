#include "platform/audio/PulseContext.h"

namespace platform::audio {

pa_context* ConnectPulseContext(pa_mainloop_api* api, pa_context_notify_cb_t onState, void* data) {
  pa_context* context = pa_context_new(api, "TQ580");
  if (context == nullptr) return nullptr;
  if (onState != nullptr) pa_context_set_state_callback(context, onState, data);
  if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) return context;
  pa_context_set_state_callback(context, nullptr, nullptr);
  pa_context_unref(context);
  return nullptr;
}

}  // namespace platform::audio
