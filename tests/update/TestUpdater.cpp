// A firmware updater as the update tests hand it over: it reports progress
// and success to the running program over the session bus, and leaves a note
// of how it was started in its working folder.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The working folder was removed (the test that started us is gone).
bool FolderGone() {
  struct stat folder {};
  return ::stat(".", &folder) != 0 || folder.st_nlink == 0;
}

// Tells the test this updater has ended: it inherits the test's output, so a
// test that leaves before it keeps the test runner waiting.
int Done(int code) {
  if (FILE* done = std::fopen("updater-done", "w")) std::fclose(done);
  return code;
}

int Run(int argc, char** argv) {
  if (FILE* note = std::fopen("updater-ran.txt", "a")) {
    std::fprintf(note, "%d %s\n", argc, argv[0]);
    std::fclose(note);
  }
  // Held: waits (up to 20 s) for the test to drop "release" beside it, or
  // for its folder to go, and reports nothing.
  if (std::getenv("TQ580_TEST_UPDATER_HOLD") != nullptr) {
    for (int i = 0; i < 2000 && ::access("release", F_OK) != 0 && !FolderGone(); ++i) ::usleep(10000);
    return 0;
  }
  // Silent: ends without any report, as a broken updater would.
  if (std::getenv("TQ580_TEST_UPDATER_SILENT") != nullptr) return 0;
  QCoreApplication app(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  for (const auto& [code, value] : {std::pair{4, 42}, std::pair{4, 100}, std::pair{1, 0}}) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.tq580.TQ580", "/org/tq580/TQ580", "org.tq580.TQ580.Messages", "PostMessage");
    call << QString("{4695579F-999A-41d4-9FAF-EFFCE93EBF15}") << qulonglong(code)
         << qlonglong(value);
    if (bus.call(call, QDBus::Block, 5000).type() != QDBusMessage::ReplyMessage) return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return Done(Run(argc, argv)); }
