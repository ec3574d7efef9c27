#include "dui/core/CResourceManager.h"

#include <gtest/gtest.h>

#include "tests/dui/DuiTestSupport.h"
#include "tests/support/TraceCapture.h"

namespace {

using namespace DuiLib;

class ResourceManagerTest : public testing::Test {
 protected:
  void SetUp() override { CPaintManagerUI::SetResourcePath(duitest::FixtureFolder().c_str()); }
  void TearDown() override { resources->Release(); }
  CResourceManager* resources = CResourceManager::GetInstance();
};

TEST_F(ResourceManagerTest, ReloadTextShowsTheNewLanguage) {
  ASSERT_TRUE(resources->LoadLanguage("lang_en.xml"));
  duitest::BuiltTree tree("texts.xml");
  CControlUI* caption = tree.Find("caption");
  EXPECT_EQ(caption->GetText(), "Test");
  EXPECT_EQ(tree.Find("literal")->GetText(), "text_test");

  resources->SetLanguage("zh");
  ASSERT_TRUE(resources->LoadLanguage("lang_zh.xml"));
  resources->ReloadText();
  EXPECT_EQ(caption->GetText(), "测试");
  EXPECT_EQ(resources->GetLanguage(), "zh");

  // An id the language lacks shows itself, traced once.
  testsupport::TraceCapture trace;
  EXPECT_EQ(resources->GetText("str_test"), "str_test");
  EXPECT_EQ(resources->GetText("str_test"), "str_test");
  EXPECT_EQ(trace.Count("no text for str_test"), 1u);

  // With a fallback language the lacking language shows its text; one that has
  // the id still shows its own; an unreadable fallback file leaves none.
  ASSERT_TRUE(resources->LoadFallbackLanguage("lang_en.xml"));
  EXPECT_EQ(resources->GetText("str_test"), "Only in English");
  EXPECT_EQ(resources->GetText("text_test"), "测试");
  EXPECT_FALSE(resources->LoadFallbackLanguage("lang_none.xml"));
  EXPECT_EQ(resources->GetText("str_test"), "str_test");
}

TEST_F(ResourceManagerTest, MissingFilesLeaveIdsVisible) {
  testsupport::TraceCapture trace;
  EXPECT_FALSE(resources->LoadResource("absent_res.xml"));
  EXPECT_TRUE(trace.Contains("absent_res.xml"));
  ASSERT_TRUE(resources->LoadLanguage("lang_en.xml"));
  EXPECT_FALSE(resources->LoadLanguage("lang_none.xml"));
  EXPECT_EQ(resources->GetText("text_test"), "text_test");
  ASSERT_TRUE(resources->LoadResource("res.xml"));
  EXPECT_EQ(resources->GetXmlPath("XML_PANEL"), "panel.xml");
  EXPECT_EQ(resources->GetXmlPath("XML_NONE"), "");
}

TEST_F(ResourceManagerTest, QueryInterfaceAnswersFirst) {
  struct Query : IQueryControlText {
    CDuiString QueryControlText(const CDuiString& id, const CDuiString&) override {
      return id == "text_test" ? CDuiString("from query") : CDuiString();
    }
  } query;
  ASSERT_TRUE(resources->LoadLanguage("lang_en.xml"));
  resources->SetTextQueryInterface(&query);
  EXPECT_EQ(resources->GetText("text_test"), "from query");
  EXPECT_EQ(resources->GetText("str_test"), "Only in English");
}

// A translation that names more values than the caller passes: the checked
// Format writes the extra conversion as it stands instead of reading memory.
TEST_F(ResourceManagerTest, TranslatedFormatWithMoreConversionsThanValues) {
  ASSERT_TRUE(resources->LoadLanguage("lang_en.xml"));
  CDuiString text;
  text.Format(resources->GetText("message_text_16").GetData(), 5);
  EXPECT_EQ(text, "%s profiles of 5 are in use");
}

}  // namespace
