#pragma once

#include <cstdint>

#include "app/ObserverImpl.h"
#include "dui/CDuiString.h"

// A new background for the main window: a colour, or an image path the skin
// engine resolves (relative to the skin folder, or absolute).
struct HUSkinChangedParam {
  bool bColor = false;      // true: colour skin; false: image skin
  uint32_t dwColor = 0;     // ARGB
  DuiLib::CDuiString strImage;
};

using SkinChangeObserver = ObserverImpl<HUSkinChangedParam>;
using SkinChangeReceiver = ReceiverImpl<HUSkinChangedParam>;

// The process-wide subject, made on first use and never destroyed.
SkinChangeObserver& GetSkinChangeObserver();
