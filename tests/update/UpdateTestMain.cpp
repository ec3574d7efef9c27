#include <gmock/gmock.h>
#include <stdlib.h>

// The update tests talk to a loopback server only: no proxy of the
// environment may take part unless a test sets one.
int main(int argc, char** argv) {
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY"})
    ::unsetenv(name);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
