#include <gmock/gmock.h>

#include <QCoreApplication>

// Capture windows live on the UI thread: this main thread, with its
// application object.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
