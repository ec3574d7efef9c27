#include "platform/desktop/ToolkitLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <set>

#include "platform/trace/DebugOutput.h"

namespace platform {

void SetToolkitLanguage(const std::string& code) {
  if (QCoreApplication::instance() == nullptr) return;
  // Kept for the process's life, like the application object it is installed in.
  static auto* current = new QTranslator;
  static std::string currentCode;
  static std::set<std::string> reported;
  if (code == currentCode) return;
  QCoreApplication::removeTranslator(current);
  currentCode = code;
  if (code.empty() || code == "en") return;  // the toolkit's own texts are English
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!current->load(QStringLiteral("qtbase_") + QString::fromStdString(code), folder)) {
    if (reported.insert(code).second)
      DebugOutput("language: no toolkit translation for \"" + code + "\" in " +
                  folder.toStdString() + "; its dialogs' own texts stay English\n");
    return;
  }
  QCoreApplication::installTranslator(current);
}

}  // namespace platform
