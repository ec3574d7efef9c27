#include "platform/trace/DebugOutput.h"

int main() {
  DebugOutput("TQ580 started\n");
  return 0;
}
