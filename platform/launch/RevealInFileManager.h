#pragma once

#include <string>

namespace platform {

class Event;

// Shows a file selected in the desktop's file manager, over the session bus
// (org.freedesktop.FileManager1.ShowItems). Without such a service the file's
// folder is opened with the desktop's default application; the file itself
// is never opened. Waits up to a few seconds for the file manager, less when
// `stop` is set meanwhile (then false at once); call it off the UI thread.
// False, with a trace line, when neither worked.
bool RevealInFileManager(const std::string& path, const Event* stop = nullptr);

}  // namespace platform
