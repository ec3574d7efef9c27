#include "app/FolderProblemNotice.h"

#include <string>

#include "dui/core/CResourceManager.h"
#include "platform/message/MessageLoop.h"
#include "platform/paths/DataFolders.h"
#include "storage/ShellServices.h"

namespace {

// The text's "%s" marks take the folder, then the reason; a translation with
// fewer marks shows fewer, never reads past them.
std::string FillIn(std::string text, const std::string& folder, const std::string& reason) {
  size_t at = 0;
  for (const std::string* value : {&folder, &reason}) {
    at = text.find("%s", at);
    if (at == std::string::npos) break;
    text.replace(at, 2, *value);
    at += value->size();
  }
  return text;
}

}  // namespace

void InstallFolderProblemNotice() {
  platform::SetFolderProblemHook([](const std::string& folder, const std::string& reason) {
    platform::PostUiTask([folder, reason] {
      const DuiLib::CDuiString format =
          DuiLib::CResourceManager::GetInstance()->GetText("message_text_folder_unusable");
      const DuiLib::CDuiString text(FillIn(format.str(), folder, reason));
      ShowShellMessageBox(nullptr, nullptr, text, 96, false, 0);
    });
  });
}
