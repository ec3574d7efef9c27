#pragma once

#include <string>

namespace platform {

// The toolkit's own texts (the labels and buttons of the desktop file dialog
// drawn by the toolkit) in the language of that code ("uk", "zh_CN"), from the
// translations the system holds; English where it holds none for the code
// (traced once per code). UI thread.
void SetToolkitLanguage(const std::string& code);

}  // namespace platform
