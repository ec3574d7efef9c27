#include <gmock/gmock.h>

// The default main of a test executable. A suite that needs an application
// object or other process-wide set-up gives its own main instead (NO_MAIN).
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
