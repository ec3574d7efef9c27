#include "dui/window/DefaultKeyEvent.h"

namespace DuiLib {

LRESULT ResponseDefaultKeyEvent(CWindowWnd& window, WPARAM key, bool& bHandled) {
  bHandled = false;
  if (key == VK_ESCAPE) {
    window.Close(0);
    bHandled = true;
  }
  return 0;
}

}  // namespace DuiLib
