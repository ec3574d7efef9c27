#include "tests/platform/support/PrivatePulseServer.h"

#include <stdio.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

namespace testsupport {

PrivatePulseServer::PrivatePulseServer(const std::string& script) {
  folder_.WriteFile("server.pa", "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                                     Socket() + "\n" + script);
  const std::string home = folder_.path().string();
  // As root the server refuses to run unless it is told where its state goes.
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/usr/bin/pulseaudio", "-n", "--daemonize=no",
                               "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
                               "--log-level=error", "--log-target=file:" + home + "/log", "-F",
                               home + "/server.pa"},
      std::vector<std::string>{"HOME=" + home, "XDG_RUNTIME_DIR=" + home, "XDG_CONFIG_HOME=" + home,
                               "PULSE_RUNTIME_PATH=" + home, "PULSE_STATE_PATH=" + home,
                               "DBUS_SESSION_BUS_ADDRESS"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!Pactl("info")) {
    if (!server_->started() || server_->Wait(0) || std::chrono::steady_clock::now() > deadline) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  setenv("PULSE_SERVER", ("unix:" + Socket()).c_str(), 1);
  started_ = true;
}

PrivatePulseServer::~PrivatePulseServer() {
  if (started_) unsetenv("PULSE_SERVER");
}

std::string PrivatePulseServer::Log() const { return folder_.ReadFile("log"); }

std::optional<std::string> PrivatePulseServer::Pactl(const std::string& arguments) const {
  const std::string command =
      "PULSE_SERVER=unix:" + Socket() + " timeout 10 pactl " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  std::array<char, 256> chunk;
  while (size_t read = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), read);
  if (pclose(pipe) != 0) return std::nullopt;
  return output;
}

bool PrivatePulseServer::Load(const std::string& script) const {
  std::istringstream lines(script);
  std::string line;
  const std::string command = "load-module ";
  while (std::getline(lines, line)) {
    if (line.rfind(command, 0) != 0) continue;
    // pactl joins its words into the module's arguments: one quoted word keeps
    // the inner double quotes.
    const size_t nameEnd = line.find(' ', command.size());
    std::string arguments = nameEnd == std::string::npos ? "" : line.substr(nameEnd + 1);
    if (!Pactl(line.substr(0, nameEnd) + " '" + arguments + "'")) return false;
  }
  return true;
}

bool PrivatePulseServer::Unload(const std::string& text) const {
  const std::string modules = Pactl("list modules short").value_or("");
  const size_t at = modules.find(text);
  if (at == std::string::npos) return false;
  const size_t newline = modules.rfind('\n', at);
  const size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
  return Pactl("unload-module " + modules.substr(lineStart, modules.find('\t', lineStart) - lineStart))
      .has_value();
}

std::string PrivatePulseServer::SpeakersScript() {
  return "load-module module-null-sink sink_name=speakers\n";
}

std::string PrivatePulseServer::HeadsetModules(const std::string& vendorId,
                                               const std::string& productId) {
  return "load-module module-null-sink sink_name=headset "
         "sink_properties=\"device.vendor.id=0x" + vendorId + " device.product.id=" + productId +
         "\"\n"
         "load-module module-remap-source master=headset.monitor source_name=headsetmic "
         "source_properties=\"device.vendor.id=" + vendorId + " device.product.id=0x" +
         productId + "\"\n";
}

std::string PrivatePulseServer::HeadsetScript(const std::string& vendorId,
                                              const std::string& productId) {
  return SpeakersScript() + HeadsetModules(vendorId, productId);
}

}  // namespace testsupport
