#include "platform/process/ProcessName.h"

#include <fstream>

namespace platform {
namespace {

// /proc files report no size, so a bounded read rather than the file reader.
std::string ReadProcFile(uint32_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
  if (!in) return {};
  std::string text(4096, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

}  // namespace

std::string ProcessName(uint32_t pid) {
  std::string comm = ReadProcFile(pid, "comm");
  while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\0')) comm.pop_back();
  if (!comm.empty()) return comm;
  std::string command = ReadProcFile(pid, "cmdline");
  command = command.substr(0, command.find('\0'));
  return command.substr(command.find_last_of('/') + 1);
}

}  // namespace platform
