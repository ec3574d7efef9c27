#include "app/FolderProblemList.h"

#include <algorithm>
#include <string_view>

#include "app/TextPlaceholders.h"
#include "platform/paths/DataFolders.h"

namespace {

struct ReasonText {
  std::string_view reason;
  const char* textId;
};
constexpr ReasonText kReasonTexts[] = {
    {platform::kFolderIsAFile, "folder_reason_file"},
    {platform::kFolderAboveIsAFile, "folder_reason_file_above"},
    {platform::kFolderReadOnly, "folder_reason_read_only"},
    {platform::kFolderNoPermission, "folder_reason_no_permission"},
};

}  // namespace

std::string FolderReasonText(const std::string& reason) {
  for (const ReasonText& known : kReasonTexts) {
    if (known.reason == reason) {
      return LoadedLanguageText(known.textId);
    }
  }
  return reason;
}

std::string FolderProblemList(const std::vector<FolderProblem>& folders) {
  std::vector<FolderProblem> lines;  // the names joined, and their reason
  for (size_t i = 0; i < folders.size(); ++i) {
    std::string name = folders[i].folder;
    for (size_t j = 0; j < i; ++j) {
      const std::string& outer = folders[j].folder;
      if (platform::IsInsideFolder(outer, name)) {
        name.erase(0, outer.find_last_of('/') + 1);
        break;
      }
    }
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const FolderProblem& line) {
      return line.reason == folders[i].reason;
    });
    if (line == lines.end()) {
      lines.push_back({name, folders[i].reason});
    } else {
      line->folder += ", " + name;
    }
  }
  std::string list;
  for (const FolderProblem& line : lines) {
    list += (list.empty() ? "" : "\n") + line.folder + " (" + line.reason + ")";
  }
  return list;
}
