#include "platform/desktop/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QStringList>
#include <QWindow>

#include <utility>

namespace platform {
namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlank = " \t";
  const size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

OpenFileDialogFunction& OpenReplacement() {
  static OpenFileDialogFunction dialog;
  return dialog;
}

SaveFileDialogFunction& SaveReplacement() {
  static SaveFileDialogFunction dialog;
  return dialog;
}

// Each letter outside a bracket class as a class of both its cases: the
// toolkit matches patterns with case on this system.
QString AnyCasePattern(const std::string& pattern) {
  QString out;
  bool inClass = false;
  for (const QChar c : QString::fromStdString(pattern)) {
    if (c == '[') inClass = true;
    if (!inClass && c.toLower() != c.toUpper()) {
      out += QString("[%1%2]").arg(c.toLower(), c.toUpper());
    } else {
      out += c;
    }
    if (c == ']') inClass = false;
  }
  return out;
}

QString QtNameFilter(const FileFilter& filter) {
  // What the user reads, then the patterns the toolkit matches (kept out of
  // sight by HideNameFilterDetails).
  QStringList patterns;
  for (const std::string& pattern : filter.patterns)
    patterns << (pattern == "*.*" ? QString("*") : AnyCasePattern(pattern));
  return QString::fromStdString(DialogNameFilter(filter)) + " (" + patterns.join(' ') + ")";
}

QWindow* OwnerWindow(HWND owner) {
  if (!owner) return nullptr;
  for (QWindow* window : QGuiApplication::allWindows()) {
    if (window->property(kWindowHandleProperty).value<quintptr>() ==
        reinterpret_cast<quintptr>(owner))
      return window;
  }
  return nullptr;
}

// The XDG user folder where it exists, else home; empty without either.
std::string UserFolder(QStandardPaths::StandardLocation location) {
  const QString folder = QStandardPaths::writableLocation(location);
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder.toStdString();
  const QString home = QDir::homePath();
  return QFileInfo(home).isDir() ? home.toStdString() : std::string();
}

std::optional<std::string> RunDesktopDialog(QFileDialog& dialog, const std::vector<FileFilter>& filters,
                                            const std::string& defaultExtension, HWND owner) {
  if (QWindow* parent = OwnerWindow(owner)) {
    dialog.winId();  // makes the dialog's own window
    if (QWindow* own = dialog.windowHandle()) own->setTransientParent(parent);
    // Centred over the owner at the size it opens with (the toolkit would
    // place it by a size it has not taken yet).
    dialog.adjustSize();
    dialog.move(parent->geometry().center() - dialog.rect().center());
  }
  QStringList names;
  for (const FileFilter& filter : filters) names << QtNameFilter(filter);
  if (!names.isEmpty()) dialog.setNameFilters(names);
  // The descriptions name their patterns already; the case classes stay out of sight.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> DesktopOpenFileDialog(const OpenFileRequest& request) {
  QFileDialog dialog(nullptr, QString::fromStdString(request.title),
                     QString::fromStdString(request.folder));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  return RunDesktopDialog(dialog, request.filters, request.defaultExtension, request.owner);
}

std::optional<std::string> DesktopSaveFileDialog(const SaveFileRequest& request) {
  QFileDialog dialog(nullptr, QString::fromStdString(request.title),
                     QString::fromStdString(request.folder));
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
  return RunDesktopDialog(dialog, request.filters, request.defaultExtension, request.owner);
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(std::string_view text) {
  std::vector<FileFilter> filters;
  const std::vector<std::string_view> parts = Split(text, '|');
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    const std::string_view description = Trim(parts[i]);
    FileFilter filter{std::string(description), {}};
    for (std::string_view pattern : Split(parts[i + 1], ';'))
      if (!Trim(pattern).empty()) filter.patterns.emplace_back(Trim(pattern));
    if (description.empty() && filter.patterns.empty()) break;  // the closing "||"
    filters.push_back(std::move(filter));
  }
  return filters;
}

std::string DialogNameFilter(const FileFilter& filter) {
  std::string listed;
  for (const std::string& pattern : filter.patterns) listed += (listed.empty() ? "" : " ") + pattern;
  // "(*.png)" already says what it shows; Qt reads the patterns from the brackets.
  if (filter.description.find("(" + listed + ")") != std::string::npos) return filter.description;
  std::string patterns;
  for (const std::string& pattern : filter.patterns)
    patterns += (patterns.empty() ? "" : " ") + (pattern == "*.*" ? std::string("*") : pattern);
  return filter.description.empty() ? "(" + patterns + ")"
                                    : filter.description + " (" + patterns + ")";
}

std::string UserPicturesFolder() { return UserFolder(QStandardPaths::PicturesLocation); }

std::string UserDocumentsFolder() { return UserFolder(QStandardPaths::DocumentsLocation); }

std::optional<std::string> ShowOpenFileDialog(const OpenFileRequest& request) {
  if (const OpenFileDialogFunction& dialog = OpenReplacement()) return dialog(request);
  return DesktopOpenFileDialog(request);
}

OpenFileDialogFunction SetOpenFileDialog(OpenFileDialogFunction dialog) {
  return std::exchange(OpenReplacement(), std::move(dialog));
}

std::optional<std::string> ShowSaveFileDialog(const SaveFileRequest& request) {
  if (const SaveFileDialogFunction& dialog = SaveReplacement()) return dialog(request);
  return DesktopSaveFileDialog(request);
}

SaveFileDialogFunction SetSaveFileDialog(SaveFileDialogFunction dialog) {
  return std::exchange(SaveReplacement(), std::move(dialog));
}

}  // namespace platform
