#include "platform/files/FileRead.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files/AtomicFile.h"
#include "tests/support/ReadFaultScope.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::FileReadResult;
using Status = FileReadResult::Status;
using testsupport::TempFolder;

TEST(FileReadTest, ResultsTellMissingUnreadableTooLargeAndRead) {
  TempFolder folder;
  folder.WriteFile("ok", std::string("a\0b", 3));
  folder.WriteFile("big", std::string(11, 'x'));
  std::filesystem::create_directory(folder / "dir");
  // Nothing but a regular file is read, and nothing waits: a pipe with no
  // writer, an endless device behind a link, a socket.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "zero");
  std::filesystem::create_symlink(folder / "ok", folder / "link");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (folder / "sock").c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    const char* name;
    int injected;
    Status status;
    int error;
    const char* reason;
  };
  const Case cases[] = {
      {"ok", 0, Status::Read, 0, "read"},
      {"none", 0, Status::Missing, ENOENT, "missing"},
      {"ok/below", 0, Status::Missing, ENOTDIR, "missing"},
      {"big", 0, Status::TooLarge, EFBIG, "larger than 10 bytes"},
      {"dir", 0, Status::Unreadable, EISDIR, "a folder"},
      {"fifo", 0, Status::Unreadable, EINVAL, "a named pipe"},
      {"zero", 0, Status::Unreadable, EINVAL, "a device"},
      {"sock", 0, Status::Unreadable, ENXIO, "a socket"},
      {"link", 0, Status::Read, 0, "read"},
      {"ok", EACCES, Status::Unreadable, EACCES, "permission denied"},
      {"ok", EIO, Status::Unreadable, EIO, "input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.injected));
    const std::string path = (folder / c.name).string();
    testsupport::ReadFaultScope fault(path, c.injected);
    const FileReadResult result = platform::ReadWholeFile(path, 10);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(platform::DescribeReadFailure(result, 10), c.reason);
    if (result.Read()) {
      EXPECT_EQ(result.bytes, std::string("a\0b", 3));
    }
  }
  ::close(sock);
  FileReadResult tooLarge;
  tooLarge.status = Status::TooLarge;
  EXPECT_EQ(platform::DescribeReadFailure(tooLarge, 16 << 20), "larger than 16 MiB");
}

TEST(FileReadTest, CopyNeverReplacesAFileAndFollowsTheSeam) {
  TempFolder folder;
  folder.WriteFile("from", "bytes");
  folder.WriteFile("taken", "old");
  const std::string from = (folder / "from").string();
  EXPECT_EQ(platform::CopyFileDurably(from, (folder / "to").string()), 0);
  EXPECT_EQ(folder.ReadFile("to"), "bytes");
  EXPECT_EQ(platform::CopyFileDurably(from, (folder / "taken").string()), EEXIST);
  EXPECT_EQ(folder.ReadFile("taken"), "old");
  std::filesystem::create_directory(folder / "dir");
  EXPECT_EQ(platform::CopyFileDurably((folder / "dir").string(), (folder / "d2").string()), EISDIR);
  testsupport::ReadFaultScope fault(from, EACCES, EIO);
  EXPECT_EQ(platform::CopyFileDurably(from, (folder / "to2").string()), EACCES);
  EXPECT_FALSE(std::filesystem::exists(folder / "to2"));
  EXPECT_EQ(platform::MoveFileAside(from, (folder / "aside").string()), EIO);
  EXPECT_EQ(folder.ReadFile("from"), "bytes");
}

TEST(FileReadTest, OnlyOurTemporariesAreRemovedAndOnlyToTheGivenDepth) {
  TempFolder folder;
  const char* ours[] = {".ProfileList.ini.tq580-tmp.Ab3xYz",
                        ".2024_01_01_00_00_00_000.Json.tq580-tmp.000000",
                        "kind/.p.Json.tq580-tmp.QQQQQQ"};
  // A user's hidden backups, and names one character off ours.
  const char* theirs[] = {"p.Json",
                          ".hidden",
                          ".p.Json.bad",
                          ".notes.txt.backup",
                          ".AudioFile.json.before",
                          ".settings.json.backup",
                          "kind/.my-profile.Json.backup",
                          ".p.Json.Ab3xYz",
                          ".p.Json.tq580-tmp.Ab3xY",
                          ".p.Json.tq580-tmp.Ab3xYz1",
                          ".p.Json.tq580-tmp.Ab-xYz",
                          "p.Json.tq580-tmp.AbCdEf",
                          ".tq580-tmp.AbCdEf",
                          ".p.Json.tq580_tmp.AbCdEf",
                          "kind/deep/.p.Json.tq580-tmp.QQQQQQ"};
  for (const char* name : ours) folder.WriteFile(name, "x");
  for (const char* name : theirs) folder.WriteFile(name, "x");
  EXPECT_EQ(platform::RemoveAbandonedTemporaries(folder.path().string(), 1), 3);
  for (const char* name : ours) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  for (const char* name : theirs) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  // What the writer leaves is never one of them.
  ASSERT_EQ(platform::WriteFileAtomically((folder / "w.Json").string(), "new"), 0);
  EXPECT_EQ(platform::RemoveAbandonedTemporaries(folder.path().string(), 1), 0);
  EXPECT_EQ(folder.ReadFile("w.Json"), "new");
}

// A symbolic link in a file's place stays a link: the file it leads to is
// replaced, with the temporary beside it; a dangling link is refused.
TEST(FileReadTest, WritingThroughASymbolicLinkReplacesItsTarget) {
  TempFolder folder;
  folder.WriteFile("real/settings.json", "old");
  folder.WriteFile("home/keep", "");
  std::filesystem::create_symlink(folder / "real" / "settings.json",
                                  folder / "home" / "settings.json");
  std::filesystem::create_symlink(folder / "real" / "gone", folder / "home" / "dangling");
  const std::string link = (folder / "home" / "settings.json").string();
  ASSERT_EQ(platform::WriteFileAtomically(link, "new"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(folder.ReadFile("real/settings.json"), "new");
  EXPECT_EQ(platform::WriteFileAtomically((folder / "home" / "dangling").string(), "x"), ENOENT);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "home" / "dangling"));
  EXPECT_FALSE(std::filesystem::exists(folder / "real" / "gone"));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder / "home"))
    ++entries;
  EXPECT_EQ(entries, 3u);  // no temporary left beside the links
}

}  // namespace
