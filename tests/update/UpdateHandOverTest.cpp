#include "update/UpdateHandOver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/bus/MessageBus.h"
#include "platform/message/Window.h"
#include "platform/files/Sha256.h"
#include "platform/message/RegisteredMessages.h"
#include "platform/sync/Event.h"
#include "tests/platform/bus/BusTestSupport.h"
#include "tests/platform/message/RecordingWindow.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"
#include "tests/update/FakeFileManager.h"

namespace {

namespace fs = std::filesystem;
using platformtest::PumpUntil;
using platformtest::Received;
using platformtest::RecordingWindow;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Sha256Of(const std::string& bytes) {
  platform::Sha256 hash;
  hash.Add(bytes);
  return hash.HexDigest();
}

class UpdateHandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::ConnectMessageBus());
    ASSERT_EQ(platform::ClaimBusName(), platform::BusNameClaim::kOwned);
    main_ = std::make_unique<RecordingWindow>(platform::WindowDescription{"MainWnd", "TQ580"});
    platform::SetMainWindow(main_->hwnd());
    fs::permissions(folder_.path(), fs::perms::owner_all);
  }
  void TearDown() override { platform::SetMainWindow(nullptr); }

  // A downloaded package: the given bytes in the download folder, as the
  // download leaves them (0600).
  UpdateInfo Package(const std::string& bytes, int deviceId = 2) {
    UpdateInfo record;
    record.deviceId = deviceId;
    record.localPath = (folder_ / "Mouse.bin").string();
    std::ofstream(record.localPath, std::ios::binary) << bytes;
    fs::permissions(record.localPath, fs::perms::owner_read | fs::perms::owner_write);
    record.sha256 = Sha256Of(bytes);
    return record;
  }
  // Runs the hand-over on a worker thread, as the install thread does, while
  // this (UI) thread serves the bus.
  HandOverResult HandOver(const UpdateInfo& record) {
    std::atomic<bool> done = false;
    HandOverResult result{};
    std::thread worker([&] {
      result = HandOverDownload(record, stop_);
      done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }, 20000));
    worker.join();
    return result;
  }

  testsupport::TempFolder folder_;
  platform::Event stop_{true};
  std::unique_ptr<RecordingWindow> main_;
  std::optional<updatetest::FakeFileManager> fileManager_{std::in_place};
  const std::string updater_ = ReadAll(TQ580_TEST_UPDATER);
};

TEST_F(UpdateHandOverTest, VerifiedUpdaterRunsAndReports) {
  const UpdateInfo record = Package(updater_);
  EXPECT_EQ(HandOver(record), HandOverResult::kUpdaterEnded);
  const UINT progress = RegisterWindowMessageW("{4695579F-999A-41d4-9FAF-EFFCE93EBF15}");
  ASSERT_TRUE(PumpUntil([&] { return main_->Count(progress) == 3; }));
  EXPECT_EQ(main_->messages(),
            (std::vector<Received>{{progress, 4, 42}, {progress, 4, 100}, {progress, 1, 0}}));
  // No arguments, started in the download folder.
  EXPECT_EQ(ReadAll(folder_ / "updater-ran.txt"), "1 Mouse.bin\n");
  EXPECT_TRUE(fileManager_->shown.empty());
}

TEST_F(UpdateHandOverTest, AnythingElseIsShownNeverRun) {
  struct Case {
    const char* name;
    std::string bytes;
    int deviceId;
    std::string sha256;  // "same": the file's own
  };
  const Case cases[] = {
      {"application package", updater_, 1, "same"},
      {"wrong SHA-256", updater_, 2, std::string(64, 'e')},
      {"no SHA-256", updater_, 2, ""},
      {"not ELF", "#!/bin/sh\necho x > updater-ran.txt\n", 2, "same"},
      {"ELF of another machine", updater_.substr(0, 18) + std::string("\x02\x01", 2) +
                                     updater_.substr(20), 2, "same"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fileManager_->shown.clear();
    UpdateInfo record = Package(c.bytes, c.deviceId);
    if (c.sha256 != "same") record.sha256 = c.sha256;
    EXPECT_EQ(HandOver(record), HandOverResult::kRevealed);
    const std::string uri = "file://" + record.localPath;
    EXPECT_EQ(fileManager_->shown, (std::vector<std::string>{uri}));
    EXPECT_FALSE(fs::exists(folder_ / "updater-ran.txt"));
    EXPECT_EQ(fs::status(record.localPath).permissions() & fs::perms::owner_exec,
              fs::perms::none);
  }
}

TEST_F(UpdateHandOverTest, WithoutAFileManagerTheFolderIsOpened) {
  fileManager_.reset();
  testsupport::TempFolder bin;
  const fs::path opener = bin / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (bin / "args.tmp").string()
                        << "\"\nmv \"" << (bin / "args.tmp").string() << "\" \""
                        << (bin / "args").string() << "\"\n";
  fs::permissions(opener, fs::perms::owner_all);
  testsupport::ScopedEnv path("PATH", bin.path().string() + ":/usr/bin:/bin");
  const UpdateInfo record = Package(updater_, 1);
  EXPECT_EQ(HandOver(record), HandOverResult::kRevealed);
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(bin / "args"); }));
  EXPECT_EQ(ReadAll(bin / "args"), folder_.str() + "\n");  // the folder, never the file
}

TEST_F(UpdateHandOverTest, StopEndsTheWaitForAHungFileManager) {
  fileManager_->hang = true;
  const UpdateInfo record = Package(updater_, 1);
  std::atomic<bool> done = false;
  HandOverResult result{};
  std::chrono::steady_clock::time_point stopped;
  std::thread worker([&] {
    result = HandOverDownload(record, stop_);
    done = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return !fileManager_->shown.empty(); }));
  stopped = std::chrono::steady_clock::now();
  stop_.Set();
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }, 20000));
  worker.join();
  // Well before the file manager's own time-out (5 s).
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(1));
  EXPECT_EQ(result, HandOverResult::kNotShown);
}

TEST_F(UpdateHandOverTest, StopLeavesARunningUpdaterAlone) {
  testsupport::ScopedEnv hold("TQ580_TEST_UPDATER_HOLD", "1");
  const UpdateInfo record = Package(updater_);
  stop_.Set();
  EXPECT_EQ(HandOver(record), HandOverResult::kUpdaterRunning);
  EXPECT_TRUE(PumpUntil([&] { return fs::exists(folder_ / "updater-ran.txt"); }));  // it started
  std::ofstream(folder_ / "release") << "";
}

}  // namespace
