// Makes the application object and says so: the no-display test runs it.
#include <cstdio>

#include "platform/desktop/Application.h"

int main(int argc, char** argv) {
  platform::Application application(argc, argv);
  std::puts("started");
  return 0;
}
