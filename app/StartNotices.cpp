#include "app/StartNotices.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "app/CMsgWnd.h"
#include "app/FolderProblemList.h"
#include "app/MainScreenSize.h"
#include "app/TextPlaceholders.h"
#include "platform/message/MessageLoop.h"
#include "platform/paths/DataFolders.h"
#include "platform/trace/DebugOutput.h"
#include "platform/trace/OneLineText.h"
#include "storage/ShellServices.h"

using DuiLib::CDuiString;

namespace {

// Where a cause's box is: not asked for yet, posted to the UI thread, open
// (it still takes more), or closed (nothing more is told).
enum class BoxState { kNone, kPosted, kOpen, kClosed };

// Notices come from any thread (a folder is asked for where it is used); the
// boxes live on the UI thread and wait until the main window has its texts.
struct Notices {
  std::mutex lock;
  bool open = false;  // boxes may show
  std::vector<FolderProblem> folders;
  std::string unsaved;  // the first file whose save failed outside a told folder
  BoxState folderBox = BoxState::kNone;
  BoxState saveBox = BoxState::kNone;
  CMsgWnd* openFolderBox = nullptr;  // UI thread only
};

Notices& State() {
  static Notices notices;
  return notices;
}

// One folder keeps its own sentence; several are listed. Reasons in the
// user's language.
std::string FolderText(std::vector<FolderProblem> folders) {
  for (FolderProblem& problem : folders) problem.reason = FolderReasonText(problem.reason);
  if (folders.size() == 1) {
    return FillInPlaceholders(LoadedLanguageText("message_text_folder_unusable"),
                              {folders[0].folder, folders[0].reason});
  }
  return FillInPlaceholders(LoadedLanguageText("message_text_folders_unusable"),
                            {FolderProblemList(folders)});
}

// One trace line per box shown ("notice: ") or changed ("notice now: "), its
// control characters written out (OneLineText).
void TraceNotice(const char* prefix, const std::string& text) {
  DebugOutput(prefix + platform::OneLineText(text) + "\n");
}

// Shows the box modal; it may take more text while open (SetText).
void ShowBox(const std::string& text, CMsgWnd** open) {
  TraceNotice("notice: ", text);
  CMsgWnd* box = CreateMessageBox(nullptr, nullptr, CDuiString(text), PrimaryScreenDpi(), false, 0);
  if (box == nullptr) return;
  if (open != nullptr) *open = box;
  box->ShowModal();  // the box deletes itself when it closes
  if (open != nullptr) *open = nullptr;
}

void ShowFolders() {
  Notices& notices = State();
  std::string text;
  {
    std::lock_guard guard(notices.lock);
    notices.folderBox = BoxState::kOpen;
    text = FolderText(notices.folders);
  }
  ShowBox(text, &notices.openFolderBox);
  std::lock_guard guard(notices.lock);
  notices.folderBox = BoxState::kClosed;
}

// A folder found while the box is open: the box names it too.
void RefreshFolders() {
  Notices& notices = State();
  std::string text;
  {
    std::lock_guard guard(notices.lock);
    text = FolderText(notices.folders);
  }
  if (notices.openFolderBox == nullptr) return;
  TraceNotice("notice now: ", text);
  const CDuiString shown(text);
  notices.openFolderBox->SetText(&shown, false);
}

void FolderUnusable(const std::string& folder, const std::string& reason) {
  Notices& notices = State();
  std::lock_guard guard(notices.lock);
  notices.folders.push_back({folder, reason});
  switch (notices.folderBox) {
    case BoxState::kNone:
      notices.folderBox = BoxState::kPosted;
      if (notices.open) platform::PostUiTask(ShowFolders);
      break;
    case BoxState::kOpen:
      platform::PostUiTask(RefreshFolders);
      break;
    case BoxState::kPosted:  // the box names it when it opens
    case BoxState::kClosed:
      break;
  }
}

bool InToldFolder(const Notices& notices, const std::string& path) {
  return std::any_of(
      notices.folders.begin(), notices.folders.end(),
      [&](const FolderProblem& problem) { return platform::IsInsideFolder(problem.folder, path); });
}

// A save that failed in a folder told meanwhile is that folder's notice.
void ShowSaveFailed() {
  Notices& notices = State();
  {
    std::lock_guard guard(notices.lock);
    if (InToldFolder(notices, notices.unsaved)) {
      DebugOutput(notices.unsaved + " was not saved: its folder was told unusable\n");
      notices.saveBox = BoxState::kNone;
      notices.unsaved.clear();
      return;
    }
    notices.saveBox = BoxState::kOpen;
  }
  ShowBox(LoadedLanguageText(kSaveFailedTextId), nullptr);
  std::lock_guard guard(notices.lock);
  notices.saveBox = BoxState::kClosed;
}

void SaveFailed(const std::string& path) {
  Notices& notices = State();
  std::lock_guard guard(notices.lock);
  if (InToldFolder(notices, path)) {
    DebugOutput(path + " was not saved: its folder was told unusable\n");
    return;
  }
  if (notices.saveBox != BoxState::kNone) return;
  notices.saveBox = BoxState::kPosted;
  notices.unsaved = path;
  if (notices.open) platform::PostUiTask(ShowSaveFailed);
}

}  // namespace

void InstallStartNotices() {
  SetSaveFailedHook(SaveFailed);
  platform::SetFolderProblemHook(FolderUnusable);
}

void OpenStartNotices() {
  Notices& notices = State();
  std::lock_guard guard(notices.lock);
  notices.open = true;
  if (notices.folderBox == BoxState::kPosted) platform::PostUiTask(ShowFolders);
  if (notices.saveBox == BoxState::kPosted) platform::PostUiTask(ShowSaveFailed);
}
