#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` made safe inside one trace line, for text that comes from elsewhere
// (another process's name, a notice's words): a line break reads "\n", a
// carriage return "\r", any other control character "\xNN", so the text can
// never start a line of its own. Everything else, UTF-8 included, is kept.
std::string OneLineText(std::string_view text);

}  // namespace platform
