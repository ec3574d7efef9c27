// The private fonts load from the font folder by content (a font collection
// under a .ttf name too), a missing file is refused, and Remove takes a font
// away again.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "dui/core/CPaintManagerUI.h"
#include "dui/render/FontResource.h"
#include "platform/files/FileRead.h"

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

// A link to an installed font's file shares that font without reading the
// file again (the read would fail here), and a copy of it by its bytes.
TEST(FontResourceTest, ALinkToAnInstalledFontIsNotReadAgain) {
  const std::filesystem::path exe = DuiLib::CPaintManagerUI::GetInstancePath().str();
  const std::filesystem::path folder = exe / ("font-link-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path thai = std::filesystem::absolute(
      std::filesystem::path(std::getenv("TQ580_FONT_DIR")) / "NotoSansThai-Regular.ttf");
  std::filesystem::create_symlink(thai, folder / "link.ttf");
  std::filesystem::copy_file(thai, folder / "copy.ttf");
  const std::string name = folder.filename().string();
  FontResource original, linked, copied;
  ASSERT_TRUE(original.Load(FontPath("NotoSansThai-Regular.ttf")));
  platform::SetReadFaultHookForTesting([](const std::string& path, platform::FileStep) {
    return path.find("/link.ttf") != std::string::npos ? EIO : 0;
  });
  EXPECT_TRUE(linked.Load(name + "/link.ttf"));
  platform::SetReadFaultHookForTesting(nullptr);
  EXPECT_TRUE(copied.Load(name + "/copy.ttf"));
  EXPECT_EQ(linked.Id(), original.Id());
  EXPECT_EQ(copied.Id(), original.Id());
  original.Remove();
  linked.Remove();
  copied.Remove();
  std::filesystem::remove_all(folder);
}

}  // namespace
