#include "storage/JsonFileHelper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/storage/ProfileTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using DuiLib::CDuiString;
using testsupport::TempFolder;
using testsupport::TraceCapture;

CDuiString PathIn(const TempFolder& folder, const std::string& name) {
  return CDuiString((folder / name).string());
}

std::vector<std::string> FolderNames(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(JsonFileHelperTest, MissingFileReadsNullWithTwoTraceLines) {
  TempFolder folder;
  TraceCapture trace;
  const CDuiString path = PathIn(folder, "missing.Json");
  EXPECT_TRUE(JsonFileHelper::ReadJsonFile(path).isNull());
  ASSERT_EQ(trace.records().size(), 2u);
  EXPECT_EQ(trace.records()[0], "readjsonFile 错误吗：：2\n");
  EXPECT_EQ(trace.records()[1], path.str() + "\n");
}

TEST(JsonFileHelperTest, EveryReadTracesItsOpenResult) {
  TempFolder folder;
  folder.WriteFile("a.Json", "[1,2]");
  TraceCapture trace;
  const Json::Value root = JsonFileHelper::ReadJsonFile(PathIn(folder, "a.Json"));
  ASSERT_TRUE(root.isArray());
  EXPECT_EQ(root.size(), 2u);
  EXPECT_EQ(trace.records(), std::vector<std::string>{"readjsonFile 错误吗：：0\n"});
}

struct FileCase {
  const char* name;
  std::string content;
  bool parses;
};

TEST(JsonFileHelperTest, BadFilesReadAsNull) {
  const std::vector<FileCase> cases = {
      {"empty", "", false},
      {"white space", "  \n\t", false},
      {"opening brace", "{", false},
      {"unfinished array", "[1,2", false},
      {"starts with a zero byte", std::string("\0{}", 3), false},
      {"zero byte ends the text", std::string("{\"a\":1}\0garbage", 15), true},
      {"zero byte inside a value", std::string("{\"a\":\0}", 7), false},
      {"byte-order mark", "\xEF\xBB\xBF{\"a\":1}", true},
      {"invalid UTF-8 kept as bytes", "{\"a\":\"\xFF\xFE\"}", true},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), false},
      {"comments", "/* c */ {\"a\" : 1} // end", true},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    folder.WriteFile("case.Json", c.content);
    EXPECT_EQ(!JsonFileHelper::ReadJsonFile(PathIn(folder, "case.Json")).isNull(), c.parses)
        << c.name;
  }
}

TEST(JsonFileHelperTest, OversizedFileReadsEmptyWithATrace) {
  TempFolder folder;
  const std::string big = "[" + std::string(JsonFileHelper::kMaxFileSize, ' ') + "]";
  folder.WriteFile("big.Json", big);
  TraceCapture trace;
  EXPECT_EQ(JsonFileHelper::ReadFileText(PathIn(folder, "big.Json")), "");
  EXPECT_TRUE(trace.Contains("larger than 16 MiB"));
  folder.WriteFile("edge.Json", std::string(JsonFileHelper::kMaxFileSize, 'x'));
  EXPECT_EQ(JsonFileHelper::ReadFileText(PathIn(folder, "edge.Json")).size(),
            JsonFileHelper::kMaxFileSize);
}

TEST(JsonFileHelperTest, WriteReplacesTheFileAndLeavesNoTemporary) {
  TempFolder folder;
  folder.WriteFile("p.Json", "old content that is longer than the new one ................");
  Json::Value value;
  value["b"] = 2;
  value["a"] = "中文";
  EXPECT_EQ(JsonFileHelper::WriteStyledJsonFile(value, PathIn(folder, "p.Json")), 0);
  EXPECT_EQ(folder.ReadFile("p.Json"), "{\n   \"a\" : \"中文\",\n   \"b\" : 2\n}\n\n");
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"p.Json"});
  EXPECT_EQ(JsonFileHelper::ReadJsonFile(PathIn(folder, "p.Json")), value);
}

TEST(JsonFileHelperTest, WriteKeepsTheFileMode) {
  TempFolder folder;
  folder.WriteFile("p.Json", "{}");
  std::filesystem::permissions(folder / "p.Json", std::filesystem::perms(0640));
  ASSERT_EQ(JsonFileHelper::WriteStyledJsonFile(Json::Value(1), PathIn(folder, "p.Json")), 0);
  EXPECT_EQ(std::filesystem::status(folder / "p.Json").permissions(), std::filesystem::perms(0640));
}

TEST(JsonFileHelperTest, FailedWriteIntoReadOnlyFolderKeepsTheOldFile) {
  TempFolder folder;
  const std::string old = "{\"keep\" : 1}";
  folder.WriteFile("p.Json", old);
  if (!storagetest::MakeUnwritable(folder.path(), true)) GTEST_SKIP() << "cannot make a folder unwritable";
  TraceCapture trace;
  const int result = JsonFileHelper::WriteStyledJsonFile(Json::Value(7), PathIn(folder, "p.Json"));
  storagetest::MakeUnwritable(folder.path(), false);
  EXPECT_NE(result, 0);
  EXPECT_EQ(folder.ReadFile("p.Json"), old);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"p.Json"});
  EXPECT_TRUE(trace.Contains("WriteFileAtomically"));
}

// A file-size limit makes the write fail part-way, as a full disk would.
TEST(JsonFileHelperTest, WriteFailingPartWayKeepsTheOldFile) {
  TempFolder folder;
  const std::string old(500, 'o');
  folder.WriteFile("p.Json", old);
  Json::Value big;
  big["text"] = std::string(5000, 'n');

  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  TraceCapture trace;
  const int result = JsonFileHelper::WriteStyledJsonFile(big, PathIn(folder, "p.Json"));
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  EXPECT_NE(result, 0);
  EXPECT_EQ(folder.ReadFile("p.Json"), old);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"p.Json"});
  EXPECT_TRUE(trace.Contains("writing failed"));
}

TEST(JsonFileHelperTest, RelativePathIsRefusedAndNothingIsWrittenHere) {
  // An empty data folder (no home) makes a bare file name of a profile path.
  TempFolder folder;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  TraceCapture trace;
  const int result = JsonFileHelper::WriteStyledJsonFile(Json::Value(1), "p.Json");
  std::filesystem::current_path(before);
  EXPECT_EQ(result, EINVAL);
  EXPECT_TRUE(FolderNames(folder).empty());
  EXPECT_TRUE(trace.Contains("not absolute"));
}

TEST(JsonFileHelperTest, WriteIntoAMissingFolderFails) {
  TempFolder folder;
  TraceCapture trace;
  EXPECT_NE(JsonFileHelper::WriteStyledJsonFile(Json::Value(1), PathIn(folder, "no/p.Json")), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "no"));
}

TEST(JsonFileHelperTest, TimeStampsHaveTheFormatAndNeverRepeat) {
  const std::regex format(R"(\d{4}_\d{2}_\d{2}_\d{2}_\d{2}_\d{2}_\d{3})");
  std::set<std::string> seen;
  std::string previous;
  for (int i = 0; i < 5000; ++i) {
    const std::string stamp = JsonFileHelper::MakeTimeStamp();
    ASSERT_TRUE(std::regex_match(stamp, format)) << stamp;
    ASSERT_TRUE(seen.insert(stamp).second) << stamp;
    ASSERT_LT(previous, stamp);
    previous = stamp;
  }
}

TEST(JsonFileHelperTest, TimeStampsFromTwoThreadsNeverRepeat) {
  std::vector<std::string> first;
  std::vector<std::string> second;
  auto make = [](std::vector<std::string>& out) {
    for (int i = 0; i < 2000; ++i) out.push_back(JsonFileHelper::MakeTimeStamp());
  };
  std::thread a(make, std::ref(first));
  std::thread b(make, std::ref(second));
  a.join();
  b.join();
  std::set<std::string> all(first.begin(), first.end());
  all.insert(second.begin(), second.end());
  EXPECT_EQ(all.size(), 4000u);
}

// The stamp a number of milliseconds after the given one.
std::string StampPlus(const std::string& stamp, int milliseconds) {
  struct tm fields {};
  int millisecond = 0;
  sscanf(stamp.c_str(), "%d_%d_%d_%d_%d_%d_%d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
         &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &millisecond);
  fields.tm_year -= 1900;
  fields.tm_mon -= 1;
  const long long total =
      static_cast<long long>(timegm(&fields)) * 1000 + millisecond + milliseconds;
  const time_t seconds = static_cast<time_t>(total / 1000);
  struct tm next {};
  gmtime_r(&seconds, &next);
  char text[64];
  snprintf(text, sizeof text, "%d_%02d_%02d_%02d_%02d_%02d_%03d", next.tm_year + 1900,
           next.tm_mon + 1, next.tm_mday, next.tm_hour, next.tm_min, next.tm_sec,
           static_cast<int>(total % 1000));
  return text;
}

TEST(JsonFileHelperTest, FreeTimeStampStepsOverExistingFiles) {
  TempFolder folder;
  const std::string start = JsonFileHelper::MakeTimeStamp();
  std::set<std::string> taken;
  for (int i = 1; i <= 300; ++i) {
    taken.insert(StampPlus(start, i));
    folder.WriteFile(StampPlus(start, i) + ".mac", "x");
  }
  const std::string free = JsonFileHelper::MakeFreeTimeStamp(CDuiString(folder.str()), ".mac");
  EXPECT_EQ(taken.count(free), 0u) << free;
  EXPECT_FALSE(std::filesystem::exists(folder / (free + ".mac")));
  EXPECT_LT(start, free);
}

// A folder that cannot be looked into ends the search at once with no name;
// one that does not exist yet has every name free.
TEST(JsonFileHelperTest, FreeTimeStampGivesUpOnAFolderItCannotUse) {
  TempFolder folder;
  folder.WriteFile("file", "not a folder");
  testsupport::TraceCapture trace;
  EXPECT_EQ(JsonFileHelper::MakeFreeTimeStamp(CDuiString(folder.str() + "file/"), ".Json"), "");
  EXPECT_TRUE(trace.Contains("no free name for a new .Json file in " + folder.str() +
                             "file/: Not a directory"));
  EXPECT_EQ(JsonFileHelper::MakeFreeTimeStamp(
                CDuiString(folder.str() + std::string(300, 'n') + "/"), ".Json"),
            "");
  EXPECT_EQ(JsonFileHelper::MakeFreeTimeStamp(CDuiString(folder.str() + "later/"), ".mac").size(),
            23u);
}

TEST(JsonFileHelperTest, FileTitleDropsFolderAndExtension) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"/home/u/.local/share/TQ580/mouse/2024_07_19_09_05_03_007.Json", "2024_07_19_09_05_03_007"},
      {"name.tar.gz", "name.tar"},
      {"noext", "noext"},
      {"C:\\x\\y\\z.light", "z"},
      {"/folder.d/file", "file"},
      {"", ""},
  };
  for (const auto& [path, title] : cases) {
    EXPECT_EQ(JsonFileHelper::GetFileTitle(CDuiString(path)), title) << path;
  }
}

}  // namespace
