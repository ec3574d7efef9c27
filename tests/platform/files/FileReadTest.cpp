#include "platform/files/FileRead.h"

#include <errno.h>
#include <gtest/gtest.h>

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
    if (result.Read()) EXPECT_EQ(result.bytes, std::string("a\0b", 3));
  }
  EXPECT_EQ(platform::DescribeReadFailure({Status::TooLarge, EFBIG, {}}, 16 << 20),
            "larger than 16 MiB");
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
  const char* ours[] = {".ProfileList.ini.Ab3xYz", ".2024_01_01_00_00_00_000.Json.000000",
                        "kind/.p.Json.QQQQQQ"};
  const char* theirs[] = {"p.Json", ".hidden", ".p.Json.bad", ".p.Json.ab-cd1", "p.Json.AbCdEf",
                          ".Ab3xYz", ".notes.backup", "kind/deep/.p.Json.QQQQQQ", "kind/p.Json.2024_01_01.bad"};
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

}  // namespace
