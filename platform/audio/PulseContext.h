#pragma once

#include <pulse/context.h>

namespace platform::audio {

// A context of the program on the loop's API, connecting to the default
// server (PULSE_SERVER or the session's) without starting one; the state
// callback, when given, is set before the connection starts. Null when the
// context could not be made or the connection could not even start.
pa_context* ConnectPulseContext(pa_mainloop_api* api, pa_context_notify_cb_t onState = nullptr,
                                void* data = nullptr);

}  // namespace platform::audio
