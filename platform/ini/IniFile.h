#pragma once

#include <string>
#include <string_view>

namespace platform {

// Sets one key of one section of an INI file and keeps every other section,
// key, comment and line as it was. Section and key names match without regard
// to ASCII case; a missing key is added at the end of its section, a missing
// section at the end of the file, a missing file is created. The file is
// UTF-8 and is written whole through a temporary file and a rename. False,
// with a trace line, when the file cannot be read or written.
bool WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value);

}  // namespace platform
