#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/message/WinTypes.h"

// Message ids for names, shared by every part of the process. Ids lie in
// 0xC000..0xFFFF; a name compared without regard to ASCII case always gives the
// same id. Safe from any thread and during static initialisation, before any
// Qt object exists. Other processes learn the name, never the id.

// Returns 0 for an empty name or when the range is used up.
UINT RegisterWindowMessageW(std::string_view name);

// Admits (MSGFLT_ADD) or withdraws (MSGFLT_REMOVE) a message for senders in
// other processes. Returns FALSE for an unknown action.
BOOL ChangeWindowMessageFilter(UINT msg, DWORD action);

namespace platform {

// The name a registered id was first registered with.
std::optional<std::string> RegisteredMessageName(UINT msg);

// Whether ChangeWindowMessageFilter admitted the message.
bool IsMessageAdmitted(UINT msg);

}  // namespace platform
