#pragma once

#include <string_view>

#include "dui/CDuiString.h"

// Guards shared by everything that names or rewrites the user's profile files.

// True for a name that stays inside its folder: not empty, no '/', '\' or
// zero byte, and no "..".
bool IsSafeFileName(std::string_view name);

// Copies a file that held something unreadable to <path>.bad before it is
// rewritten, so the user's only copy is not lost; a trace line says which.
void KeepBadCopy(const DuiLib::CDuiString& path);
