#pragma once

#include "dui/control/CButtonUI.h"

namespace DuiLib {

// The mouse handling both picture buttons share: hover that the page hears
// of ("mouseenter", "mouseleave") while the button is enabled, and the end of
// a press (a button's press captures the mouse) that leaves what it means to
// the button.
class PictureButtonBase : public CButtonUI {
 public:
  void DoEvent(TEventUI& event) override;

 protected:
  // Ends a press begun here: no longer pushed, the mouse let go; false when
  // there was none.
  bool EndPress();
};

}  // namespace DuiLib
