// The desktop's file dialogs over a skin window: above their owner, and
// patterns that match names in any case.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

#include "AppTestSupport.h"
#include "app/FileDialogRequests.h"
#include "platform/desktop/FileDialog.h"

using namespace apptest;

namespace {

class DesktopFileDialogTest : public MainWindowFixture {
 protected:
  // Runs the dialog and answers it from inside its loop: what it showed, then cancelled.
  template <typename Show>
  void Inspect(Show show) {
    QTimer::singleShot(0, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen = true;
      const QWindow* parent = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
      ownerHandle = parent ? parent->property(platform::kWindowHandleProperty).value<quintptr>() : 0;
      filters = dialog->nameFilters();
      title = dialog->windowTitle();
      lookIn = dialog->labelText(QFileDialog::LookIn);
      dialog->reject();
    });
    EXPECT_EQ(show(), std::nullopt);
  }

  // Whether the filter's patterns take the name, as the dialog matches them.
  static bool Takes(const QString& filter, const QString& name) {
    const QString patterns = filter.section('(', -1).chopped(1);
    for (const QString& pattern : patterns.split(' ', Qt::SkipEmptyParts))
      if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
        return true;
    return false;
  }

  bool seen = false;
  quintptr ownerHandle = 0;
  QStringList filters;
  QString title;
  QString lookIn;
};

TEST_F(DesktopFileDialogTest, OpenAndSaveStayAboveTheirOwnerAndMatchAnyCase) {
  Create();
  const auto filter = platform::ParseFileFilter("Profile Files(*.json)|*.json;||");
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    seen = false;
    Inspect([&] {
      return save ? platform::ShowSaveFileDialog({filter, "json", "", "", hwnd, ""})
                  : platform::ShowOpenFileDialog({filter, "json", "", hwnd, ""});
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(ownerHandle, reinterpret_cast<quintptr>(hwnd));
    ASSERT_EQ(filters.size(), 1);
    for (const char* name : {"a.json", "b.JSON", "c.Json"}) EXPECT_TRUE(Takes(filters[0], name)) << name;
    for (const char* name : {"d.jsonx", "e.txt"}) EXPECT_FALSE(Takes(filters[0], name)) << name;
  }
}

// The dialog the toolkit draws speaks the program's language: its title and,
// where the system holds the toolkit's translation, its own labels.
TEST_F(DesktopFileDialogTest, TitleAndLabelsFollowTheProgramsLanguage) {
  Create();
  struct Language {
    WPARAM index;
    const char* title;
    bool translated;
  };
  for (const Language& language : {Language{1, "Import profile", false}, Language{3, "导入配置", true},
                                    Language{1, "Import profile", false}}) {
    SCOPED_TRACE(language.title);
    Send(UWM_LANGUAGE_CHANGED_MSG, language.index, 0);
    seen = false;
    Inspect([&] { return platform::ShowOpenFileDialog(OpenFileRequestOf(kProfileImportDialog, hwnd)); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(title.toStdString(), language.title);
    EXPECT_EQ(lookIn != "Look in:", language.translated)
        << lookIn.toStdString() << " (the translations come with qt6-translations-l10n)";
  }
}

}  // namespace
