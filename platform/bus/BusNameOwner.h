#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Who holds the program's bus name (kBusServiceName) when this process could
// not take it.
struct BusNameOwner {
  // It answered as the program does: its object introspects with the
  // program's interface, so a TQ580 runs already.
  bool isProgram = false;
  std::optional<uint32_t> pid;  // the owner's process, as the bus tells it
  std::string processName;      // what that process calls itself; empty when unknown
};

// Asks the bus for the name's owner, its process and whether it serves the
// program's interface at the program's object. Every call waits at most
// `timeout`; an owner that does not answer in time is not the program.
BusNameOwner DescribeBusNameOwner(std::chrono::milliseconds timeout);

}  // namespace platform
