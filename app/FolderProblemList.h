#pragma once

#include <string>
#include <vector>

// A data folder that cannot be used, and why.
struct FolderProblem {
  std::string folder;  // no trailing '/'
  std::string reason;
};

// A reason the data folders give, in the language of the loaded texts; a
// reason without a text of its own (the system's words) as it is.
std::string FolderReasonText(const std::string& reason);

// The folders for a message box, one reason a line ("A, B (reason)") so a
// small box holds them; a folder inside one listed before is named from that
// folder's own name on ("TQ580/keyboard").
std::string FolderProblemList(const std::vector<FolderProblem>& folders);
