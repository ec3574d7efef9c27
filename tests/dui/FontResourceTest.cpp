// The private fonts load from the font folder by content (a font collection
// under a .ttf name too), a missing file is refused, and Remove takes a font
// away again.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include <filesystem>

#include "dui/core/CPaintManagerUI.h"
#include "dui/render/FontResource.h"

namespace {

// The font folder as the program names it: relative to the executable's folder.
std::string FontPath(const std::string& file) {
  const std::filesystem::path fonts = std::getenv("TQ580_FONT_DIR");
  const std::filesystem::path exe = DuiLib::CPaintManagerUI::GetInstancePath().str();
  return (std::filesystem::relative(fonts, exe) / file).string();
}

TEST(FontResourceTest, PrivateFontsLoadByContentAndGoAgain) {
  // The last is a font collection under a .ttf name.
  for (const char* file :
       {"NotoSansThai-Regular.ttf", "NotoSansCJKtc-Regular.otf", "Simplified_Chinese.ttf"}) {
    SCOPED_TRACE(file);
    FontResource resource;
    ASSERT_TRUE(resource.Load(FontPath(file)));
    EXPECT_TRUE(resource.IsLoaded());
    resource.Remove();
    EXPECT_FALSE(resource.IsLoaded());
  }
  FontResource missing;
  EXPECT_FALSE(missing.Load(FontPath("Corvane-Regular.otf")));  // not shipped: skipped
  EXPECT_FALSE(missing.IsLoaded());
}

// The CJK collection ships under two names: the second load shares the
// first's font, which stays until both are removed.
TEST(FontResourceTest, TheSameBytesUnderTwoNamesAreInstalledOnce) {
  FontResource traditional, simplified, thai;
  ASSERT_TRUE(traditional.Load(FontPath("NotoSansCJKtc-Regular.otf")));
  ASSERT_TRUE(simplified.Load(FontPath("Simplified_Chinese.ttf")));
  ASSERT_TRUE(thai.Load(FontPath("NotoSansThai-Regular.ttf")));
  EXPECT_EQ(simplified.Id(), traditional.Id());
  EXPECT_NE(thai.Id(), traditional.Id());
  const int shared = traditional.Id();
  traditional.Remove();
  EXPECT_FALSE(traditional.IsLoaded());
  EXPECT_FALSE(QFontDatabase::applicationFontFamilies(shared).isEmpty());  // still held
  simplified.Remove();
  EXPECT_TRUE(QFontDatabase::applicationFontFamilies(shared).isEmpty());
  thai.Remove();
}

}  // namespace
