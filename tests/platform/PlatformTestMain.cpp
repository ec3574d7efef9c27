#include <gmock/gmock.h>

#include <QCoreApplication>

// The platform suite runs with an application object, as the program does:
// the UI thread is this main thread.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
