#include "dui/window/ChildWindowDpi.h"

#include "platform/trace/DebugOutput.h"

namespace DuiLib {

int ChildWindowDpi(int dpi, std::string_view errorTrace) {
  if (dpi >= 48 && dpi <= 192 && dpi % 24 == 0) return dpi;
  DebugOutput(errorTrace);
  return 96;
}

}  // namespace DuiLib
