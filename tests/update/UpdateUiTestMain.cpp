#include <gmock/gmock.h>

#include <QCoreApplication>

// The skin engine's controls run on this main thread, with an application
// object as in the program.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
