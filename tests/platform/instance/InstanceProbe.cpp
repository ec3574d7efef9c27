// A stand-in for a program start, driven by the instance tests:
//   instance_probe lock <file>   claims the lock file
// prints "first" or "second"; a first instance keeps its claim until its
// standard input closes.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/instance/InstanceLock.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "lock") != 0) return 2;
  const bool first = platform::ClaimInstanceLock(argv[2]);
  std::printf("%s\n", first ? "first" : "second");
  std::fflush(stdout);
  if (first) {
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
  }
  return 0;
}
