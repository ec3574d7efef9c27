// The application icon: the skin's drawing for windows and the tray, none
// (traced once) when it is missing or broken.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <string>
#include <vector>

#include "dui/window/AppIcon.h"
#include "platform/trace/DebugOutput.h"
#include "tests/dui/DuiTestSupport.h"
#include "tests/dui/SkinTestWindow.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace DuiLib;

class AppIconTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::SetTraceSink([this](std::string_view text) {
      if (text.find("application icon") != std::string_view::npos) traces_.emplace_back(text);
    });
  }
  void TearDown() override {
    platform::SetTraceSink(previous_);
    CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str());
  }

  std::vector<std::string> traces_;
  platform::TraceSink previous_;
};

TEST_F(AppIconTest, TheSkinsIconReadsAt16PixelsOnTheWindow) {
  CPaintManagerUI::SetResourcePath((duitest::SourceFolder() + "skin/").c_str());
  const QIcon icon = LoadAppIcon();
  ASSERT_FALSE(icon.isNull());
  // At 16 px the mark still stands out: light and accent pixels both drawn.
  const QImage small = icon.pixmap(QSize(16, 16)).toImage();
  int light = 0, accent = 0;
  for (int y = 0; y < small.height(); ++y)
    for (int x = 0; x < small.width(); ++x) {
      const QColor c = small.pixelColor(x, y);
      if (c.alpha() < 200) continue;
      if (c.lightness() > 200) ++light;
      if (c.blue() > 180 && c.red() < 80) ++accent;
    }
  EXPECT_GT(light, 8);
  EXPECT_GT(accent, 30);
  EXPECT_TRUE(traces_.empty());

  CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str());
  duitest::SkinTestWindow window("qtwindow.xml");
  ASSERT_NE(window.Create(nullptr, "test"), nullptr);
  CPaintManagerUI::SetResourcePath((duitest::SourceFolder() + "skin/").c_str());
  window.SetIcon(0);
  EXPECT_FALSE(window.Host()->GetQWindow()->icon().isNull());
}

TEST_F(AppIconTest, AMissingOrBrokenIconIsNoneAndTracedOncePerSkin) {
  testsupport::TempFolder missing, broken;
  broken.WriteFile("icons/app.svg", "<svg this is not");
  for (const testsupport::TempFolder* folder : {&missing, &broken}) {
    SCOPED_TRACE(folder->str());
    duitest::SkinTestWindow window("qtwindow.xml");
    CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str());
    ASSERT_NE(window.Create(nullptr, "test"), nullptr);
    traces_.clear();
    CPaintManagerUI::SetResourcePath(folder->str().c_str());
    EXPECT_TRUE(LoadAppIcon().isNull());
    EXPECT_TRUE(LoadAppIcon().isNull());
    window.SetIcon(0);
    EXPECT_TRUE(window.Host()->GetQWindow()->icon().isNull());
    EXPECT_EQ(traces_.size(), 1u);
  }
}

}  // namespace
