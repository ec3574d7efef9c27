#pragma once

#include "platform/message/WindowMessages.h"

// Sent by the main window to its open child windows once the language has
// changed, so texts given as language ids are read again.
inline constexpr UINT UWM_LANGUAGE_CHANGED_MSG = 0xC11;
