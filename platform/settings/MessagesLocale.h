#pragma once

#include <string>

namespace platform {

// The locale the user wants messages in, as the C library chooses it:
// LC_ALL, else LC_MESSAGES, else LANG (for example "uk_UA.UTF-8"); empty
// when none is set.
std::string MessagesLocale();

}  // namespace platform
