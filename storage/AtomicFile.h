#pragma once

// The atomic whole-file writer lives in the platform layer, where the
// settings and INI files use it too.
#include "platform/files/AtomicFile.h"

using platform::WriteFileAtomically;
