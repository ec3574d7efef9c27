#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using testsupport::TempFolder;

struct IniCase {
  const char* name;
  const char* before;  // null: no file
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

TEST(IniFileTest, WritesOneKeyAndKeepsEverythingElse) {
  const IniCase cases[] = {
      {"new file", nullptr, "SKINIMAGE", "FLAGS", "1", "[SKINIMAGE]\nFLAGS=1\n"},
      {"key replaced in place", "[SKINIMAGE]\nFLAGS=0\nIMAGE=a.png\n", "SKINIMAGE", "FLAGS", "1",
       "[SKINIMAGE]\nFLAGS=1\nIMAGE=a.png\n"},
      {"names match without case", "[skinimage]\n flags = 0\n", "SKINIMAGE", "FLAGS", "1",
       "[skinimage]\nFLAGS=1\n"},
      {"key added at the end of its section, before blank lines",
       "[SKINIMAGE]\nFLAGS=1\n\n[OTHER]\nIMAGE=keep\n", "SKINIMAGE", "IMAGE", "b.png",
       "[SKINIMAGE]\nFLAGS=1\nIMAGE=b.png\n\n[OTHER]\nIMAGE=keep\n"},
      {"section added at the end, comments kept", "; note\n[OTHER]\nA=1", "SKINIMAGE", "IMAGE",
       "c.png", "; note\n[OTHER]\nA=1\n[SKINIMAGE]\nIMAGE=c.png\n"},
      {"same key in another section untouched", "[OTHER]\nIMAGE=x\n[SKINIMAGE]\n", "SKINIMAGE",
       "IMAGE", "y", "[OTHER]\nIMAGE=x\n[SKINIMAGE]\nIMAGE=y\n"},
      {"CRLF file keeps its line ends", "[SKINIMAGE]\r\nFLAGS=0\r\n", "SKINIMAGE", "IMAGE", "d",
       "[SKINIMAGE]\r\nFLAGS=0\r\nIMAGE=d\r\n"},
      {"UTF-8 value and byte-order mark", "\xEF\xBB\xBF[SKINIMAGE]\nFLAGS=0\n", "SKINIMAGE",
       "IMAGE", "/home/ü/背景.png", "\xEF\xBB\xBF[SKINIMAGE]\nFLAGS=0\nIMAGE=/home/ü/背景.png\n"},
  };
  for (const IniCase& c : cases) {
    TempFolder temp;
    if (c.before) temp.WriteFile("main.ini", c.before);
    EXPECT_TRUE(platform::WriteIniString((temp / "main.ini").string(), c.section, c.key, c.value))
        << c.name;
    EXPECT_EQ(temp.ReadFile("main.ini"), c.after) << c.name;
    // Only the file itself is left: the temporary file was renamed over it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1) << c.name;
  }
}

TEST(IniFileTest, UnwritableFileIsReportedAndLeftAlone) {
  TempFolder temp;
  testsupport::TraceCapture trace;
  // A folder that does not exist, and no path at all.
  EXPECT_FALSE(platform::WriteIniString((temp / "missing/main.ini").string(), "S", "K", "V"));
  EXPECT_FALSE(platform::WriteIniString("", "S", "K", "V"));
  EXPECT_FALSE(std::filesystem::exists(temp / "missing"));
  EXPECT_TRUE(trace.Contains("main.ini"));
}

}  // namespace
