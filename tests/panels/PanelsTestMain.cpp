#include <gmock/gmock.h>

#include <QCoreApplication>

// Panels run on the skin engine's UI thread: this main thread, with an
// application object as in the program.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
