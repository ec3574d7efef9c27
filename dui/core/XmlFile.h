#pragma once

#include <tinyxml2.h>

#include "dui/CDuiString.h"

// Parses the skin's XML file at path into doc, the file read by the program's
// one reading rule (a regular file, never waited on, at most 16 MiB). False,
// with a trace line naming the file and why, when it cannot be read or parsed.
bool LoadXmlFile(tinyxml2::XMLDocument& doc, const DuiLib::CDuiString& path);
