#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tests/platform/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

// A private PulseAudio server in a temporary folder, loaded with the given
// script lines after its native socket; PULSE_SERVER points at it while it
// lives. started() is false when no server could start (tests then skip).
class PrivatePulseServer {
 public:
  explicit PrivatePulseServer(const std::string& script);
  ~PrivatePulseServer();
  PrivatePulseServer(const PrivatePulseServer&) = delete;
  PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

  bool started() const { return started_; }
  // The server's log, for a skip or failure message.
  std::string Log() const;
  std::string Socket() const { return folder_.path().string() + "/native"; }
  // pactl's output against this server; none when it fails.
  std::optional<std::string> Pactl(const std::string& arguments) const;

  // Loads a script's modules into the running server; false when one fails.
  bool Load(const std::string& script) const;
  // Unloads the first module whose line in "pactl list modules short"
  // contains the text; false when none does or the unload fails.
  bool Unload(const std::string& text) const;

  // An unrelated sink.
  static std::string SpeakersScript();
  // The headset as a null sink with a source over its monitor, both carrying
  // its USB ids in the two spellings a server may use.
  static std::string HeadsetModules(const std::string& vendorId, const std::string& productId);
  // The headset's modules beside the unrelated sink.
  static std::string HeadsetScript(const std::string& vendorId, const std::string& productId);

 private:
  TempFolder folder_;
  std::unique_ptr<ChildProcess> server_;
  bool started_ = false;
};

}  // namespace testsupport
