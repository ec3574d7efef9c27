#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/files/UniqueFd.h"
#include "sim/SimulateSetting.h"

namespace sim {

// One line of the command file: "unplug mouse-receiver", "replug keyboard"
// ("plug" is the same as "replug").
struct HotplugCommand {
  bool plug = false;
  SimulatedKind kind = SimulatedKind::Keyboard;
};
std::optional<HotplugCommand> ParseHotplugCommand(std::string_view line);

// Plugs and pulls simulated devices while the program runs, so end-to-end
// scripts can pull a device mid-transfer: a script writes lines to
// <state folder>/hotplug (best by writing another name and renaming it);
// a watcher thread takes the file away, carries the lines out in order and
// appends each, with "done" or "unknown", to <state folder>/hotplug.done.
// Only regular files are read or written there, never through a link and
// never waiting; a command file is read up to 64 KiB, a line up to 200 bytes.
class HotplugCommandFile {
 public:
  using Apply = std::function<void(const HotplugCommand&)>;

  // folder ends in '/' (PrepareStateFolder). apply runs on the watcher thread.
  HotplugCommandFile(std::string folder, Apply apply);
  // Stops and joins the watcher.
  ~HotplugCommandFile();
  HotplugCommandFile(const HotplugCommandFile&) = delete;
  HotplugCommandFile& operator=(const HotplugCommandFile&) = delete;

 private:
  void Run();
  void TakeCommands();

  std::string folder_;
  Apply apply_;
  platform::UniqueFd notify_;
  platform::UniqueFd stop_;  // eventfd
  std::thread thread_;
};

}  // namespace sim
