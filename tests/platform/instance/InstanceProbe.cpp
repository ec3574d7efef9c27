// A stand-in for a program start, driven by the instance tests:
//   instance_probe lock <file>   claims the lock file only
//   instance_probe start         claims the single instance as the program
//                                does; a second instance broadcasts "TQ580"
//                                with (0, 1), as the program's start does
// Prints "first" or "second"; a first instance keeps its claim until its
// standard input closes.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "platform/instance/InstanceLock.h"
#include "platform/instance/SingleInstance.h"
#include "platform/message/Broadcast.h"
#include "platform/message/RegisteredMessages.h"
#include "platform/message/WindowMessages.h"

namespace {

int Report(bool first) {
  std::printf("%s\n", first ? "first" : "second");
  std::fflush(stdout);
  if (first) {
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "lock") == 0)
    return Report(platform::ClaimInstanceLock(argv[2]));
  if (argc == 2 && std::strcmp(argv[1], "start") == 0) {
    QCoreApplication app(argc, argv);
    const UINT activate = RegisterWindowMessageW("TQ580");
    const bool first = platform::ClaimSingleInstance();
    if (!first) BroadcastSystemMessageW(BSF_POSTMESSAGE, BSM_APPLICATIONS, activate, 0, 1);
    return Report(first);
  }
  return 2;
}
