#pragma once

#include <functional>
#include <string_view>

// One trace record, handed on unchanged: no prefix, stamp or line end is added
// to the record itself. Callable from any thread.
void DebugOutput(std::string_view text);

namespace platform {

using TraceSink = std::function<void(std::string_view)>;

// Replaces where trace records go and returns the previous sink. An empty sink
// restores the default: standard error when TQ580_TRACE=1, otherwise nowhere.
// Records reach a sink one at a time, never interleaved.
TraceSink SetTraceSink(TraceSink sink);

// The default writer: the record to standard error, followed by a line end
// only when the record has none.
void WriteTraceToStandardError(std::string_view text);

}  // namespace platform
