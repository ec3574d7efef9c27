#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files/Sha256.h"
#include "platform/paths/DownloadFolder.h"
#include "platform/sync/Event.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/CHttpClient.h"

namespace {

namespace fs = std::filesystem;
using Report = std::pair<double, double>;  // (total, done)

std::string Sha256Of(const std::string& bytes) {
  platform::Sha256 hash;
  hash.Add(bytes);
  return hash.HexDigest();
}

std::string Pattern(size_t size) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes += static_cast<char>('a' + i % 26);
  return bytes;
}

class DownloadFileTest : public updatetest::HttpsTest {
 protected:
  void SetUp() override {
    HttpsTest::SetUp();
    target_ = (folder_ / "Mouse.bin").string();
  }

  // A route serving `size` bytes of the alphabet pattern.
  Json::Value File(const std::string& path, int size) {
    Json::Value route = Route(path, 200, "abcdefghijklmnopqrstuvwxyz");
    route["size"] = size;
    return route;
  }
  std::vector<Report> Download(const std::string& url, int64_t size = -1,
                               const std::string& sha256 = {}) {
    std::vector<Report> reports;
    std::mutex lock;
    client_.DownloadFile(
        url, target_,
        [&](double total, double done, CUpdateInfoListItemUI* row) {
          EXPECT_EQ(row, kRow);
          std::lock_guard guard(lock);
          reports.emplace_back(total, done);
        },
        kRow, size, sha256);
    return reports;
  }
  // Nothing but the final file (when there is one) in the folder.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }
  std::string Target() const {
    std::ifstream in(target_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  CUpdateInfoListItemUI* const kRow = reinterpret_cast<CUpdateInfoListItemUI*>(0x1234);
  testsupport::TempFolder folder_;
  std::string target_;
  CHttpClient client_;
};

TEST_F(DownloadFileTest, WholeFileWithRisingProgress) {
  const int size = 200000;
  server().Route(File("/fw.bin", size));
  const auto reports = Download(server().Url("/fw.bin?sig=a%2Fb&x=1"), size, Sha256Of(Pattern(size)));
  EXPECT_EQ(server().NextRequest()["path"].asString(), "/fw.bin?sig=a%2Fb&x=1");  // query sent whole
  ASSERT_GE(reports.size(), 2u);
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].first, size);
    if (i > 0) {
      EXPECT_GT(reports[i].second, reports[i - 1].second);
    }
  }
  EXPECT_EQ(reports.back(), Report(size, size));
  EXPECT_EQ(Target(), Pattern(size));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Mouse.bin"});
  struct stat info {};
  ASSERT_EQ(::stat(target_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DownloadFileTest, UnknownLengthReportsOnceAtTheEnd) {
  Json::Value route = File("/stream.bin", 5000);
  route["no_length"] = true;
  server().Route(route);
  const auto reports = Download(server().Url("/stream.bin"));
  EXPECT_EQ(reports, std::vector<Report>{Report(5000, 5000)});
  EXPECT_EQ(Target(), Pattern(5000));
}

// Without a size from the check, the bound holds whatever the server
// announces: a length over it fails before a byte is stored, and the bytes
// are counted when no length came. A size from the check is the bound itself.
TEST_F(DownloadFileTest, DownloadWithoutASizeFromTheCheckIsBounded) {
  HttpTestSeam seam = GetHttpTestSeam().value();
  seam.unsizedDownloadLimit = 40000;
  SetHttpTestSeam(seam);
  enum class Length { None, True, Huge };
  struct Case {
    const char* name;
    int size;         // bytes the server sends
    Length length;    // what Content-Length says
    int64_t checked;  // the size the check gave, -1 none
    const char* traced;  // of the failure; nullptr when the file is whole
    double done;         // of the failure report, -1: any up to the bound
  };
  const Case cases[] = {
      {"no length, ends at the bound", 40000, Length::None, -1, nullptr, 0},
      {"no length, past the bound", 200000, Length::None, -1, "more than 40000 bytes", -1},
      {"true length at the bound", 40000, Length::True, -1, nullptr, 0},
      {"true length over the bound", 200000, Length::True, -1,
       "Content-Length 200000 over the 40000 bytes", 0},
      {"2 GiB announced", 200000, Length::Huge, -1, "Content-Length 2147483648 over the 40000 bytes",
       0},
      {"size from the check over the bound", 200000, Length::True, 200000, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json::Value route = File("/big.bin", c.size);
    route["then"] = "close";
    if (c.length == Length::None) route["no_length"] = true;
    if (c.length == Length::Huge) {
      Json::Value header(Json::arrayValue);
      header.append("Content-Length");
      header.append("2147483648");
      route["headers"] = Json::Value(Json::arrayValue);
      route["headers"].append(header);
    }
    server().Route(route);
    std::filesystem::remove(target_);
    testsupport::TraceCapture trace;
    const auto reports = Download(server().Url("/big.bin"), c.checked);
    ASSERT_FALSE(reports.empty());
    if (c.traced == nullptr) {
      EXPECT_EQ(reports.back(), Report(c.size, c.size));
      EXPECT_EQ(Target(), Pattern(static_cast<size_t>(c.size)));
    } else {
      EXPECT_EQ(reports.back().first, 0);
      if (c.done >= 0) {
        EXPECT_EQ(reports, std::vector<Report>{Report(0, c.done)});  // nothing stored first
      } else {
        EXPECT_LE(reports.back().second, seam.unsizedDownloadLimit);
      }
      EXPECT_TRUE(trace.Contains(c.traced)) << trace.records().back();
      EXPECT_TRUE(FolderEntries().empty());
    }
    server().Drain();
  }
}

TEST_F(DownloadFileTest, FailuresReportOnceAndLeaveNoFile) {
  Json::Value truncated = File("/truncated.bin", 3000);
  truncated["send"] = 2048;
  truncated["then"] = "close";
  server().Route(truncated);
  server().Route(Route("/missing.bin", 404, "not here"));
  Json::Value toHttp = Route("/to-http", 302, "");
  toHttp["headers"] = Json::Value(Json::arrayValue);
  Json::Value location(Json::arrayValue);
  location.append("Location");
  location.append(server().Url("/fw.bin", "plain"));
  toHttp["headers"].append(location);
  server().Route(toHttp);
  server().Route(File("/fw.bin", 3000));
  Json::Value longer = File("/longer.bin", 3000);
  server().Route(longer);

  struct Case {
    const char* name;
    std::string url;
    int64_t size;
    std::string sha256;
    double done;  // of the one (0, done) report
    const char* traced;
  };
  const Case cases[] = {
      {"truncated body", server().Url("/truncated.bin"), -1, "", 2048, "Transferred a partial file"},
      {"404", server().Url("/missing.bin"), -1, "", 0, "status 404"},
      {"redirect to http", server().Url("/to-http"), -1, "", 0, "Unsupported protocol"},
      {"http address", server().Url("/fw.bin", "plain"), -1, "", 0, "not an https address"},
      {"SHA-256 mismatch", server().Url("/fw.bin"), -1, std::string(64, '0'), 3000,
       "SHA-256 differs"},
      {"announced size differs", server().Url("/fw.bin"), 2999, "", 0, "differs from the announced"},
      {"bad certificate", server().Url("/fw.bin", "expired"), -1, "", 0, "SSL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(target_) << "old";  // a failed download never touches what was there
    testsupport::TraceCapture trace;
    const auto reports = Download(c.url, c.size, c.sha256);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), Report(0, c.done));
    for (size_t i = 0; i + 1 < reports.size(); ++i) EXPECT_GT(reports[i].first, 0);
    EXPECT_EQ(Target(), "old");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Mouse.bin"});
    EXPECT_EQ(trace.Count("download failed"), 1u);
    EXPECT_TRUE(trace.Contains(c.traced)) << trace.records().back();
    server().Drain();
  }
}

TEST_F(DownloadFileTest, RedirectToAnotherHttpsHostIsFollowed) {
  server().Route(File("/moved.bin", 3000));
  Json::Value moved = Route("/old.bin", 302, "");
  Json::Value location(Json::arrayValue);
  location.append("Location");
  location.append(server().Url("/moved.bin", "other"));
  moved["headers"].append(location);
  server().Route(moved);
  const auto reports = Download(server().Url("/old.bin"));
  EXPECT_EQ(reports.back(), Report(3000, 3000));
  EXPECT_EQ(server().NextRequest()["listener"].asString(), "good");
  EXPECT_EQ(server().NextRequest()["listener"].asString(), "other");
  EXPECT_EQ(Target(), Pattern(3000));
}

TEST_F(DownloadFileTest, StopEndsTheDownloadWithoutAFile) {
  Json::Value slow = File("/slow.bin", 3000);
  slow["send"] = 1000;
  slow["then"] = "stall";
  server().Route(slow);
  platform::Event stop(true);
  client_.SetStopEvent(&stop);
  std::thread stopper([&] {
    server().NextRequest();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop.Set();
  });
  const auto reports = Download(server().Url("/slow.bin"));
  stopper.join();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().first, 0);
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(DownloadFileTest, RefusedFolders) {
  server().Route(File("/fw.bin", 100));
  const fs::path real = folder_ / "real";
  fs::create_directory(real);
  fs::permissions(real, fs::perms::owner_all);
  fs::create_directory_symlink(real, folder_ / "link");
  const fs::path shared = folder_ / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::owner_all | fs::perms::group_all);
  for (const fs::path& folder : {folder_ / "link", shared, folder_ / "none"}) {
    SCOPED_TRACE(folder.string());
    target_ = (folder / "Mouse.bin").string();
    testsupport::TraceCapture trace;
    EXPECT_EQ(Download(server().Url("/fw.bin")), std::vector<Report>{Report(0, 0)});
    EXPECT_FALSE(fs::exists(target_));
    EXPECT_TRUE(trace.Contains("folder refused"));
  }
  EXPECT_TRUE(server().NextRequest(200).isNull());
}

TEST(DownloadFolderTest, MadePrivateUnderTheCacheHome) {
  testsupport::TempFolder cache;
  testsupport::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.path().string());
  const std::string folder = platform::GetDownloadFolder();
  EXPECT_EQ(folder, cache.str() + "TQ580/UpdateData/");
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  fs::permissions(folder, fs::perms::group_write, fs::perm_options::add);
  testsupport::TraceCapture trace;
  EXPECT_EQ(platform::GetDownloadFolder(), "");
  EXPECT_TRUE(trace.Contains("writable by others"));
}

TEST(DownloadFileNameTest, NameAndExtension) {
  struct Case {
    const char* name;
    const char* url;
    const char* file;
  };
  const Case cases[] = {
      {"Mouse", "https://h/a/fw_1.bin?sig=x.exe", "Mouse.bin"},
      {"Mouse", "https://h/a/updater", "Mouse.exe"},
      {"Mouse", "https://h/", "Mouse.exe"},
      {"Mouse", "https://h", "Mouse.exe"},
      {"../../etc/x", "https://h/u.deb", "______etc_x.deb"},
      {".hidden", "https://h/u.AppImage", "_hidden.AppImage"},
      {"", "https://h/u.bin", "_.bin"},
      {"Mouse", "https://h/u.b$n", "Mouse.exe"},
      {"Mouse", "https://h/.profile", "Mouse.exe"},
  };
  for (const Case& c : cases) EXPECT_EQ(DownloadFileName(c.name, c.url), c.file) << c.url;
}

}  // namespace
