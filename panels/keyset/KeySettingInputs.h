#pragma once

// What the key panel's inputs hold, as numbers: selected item indexes (-1 for
// none), edit texts read as decimal integers, the modifier option and whether
// the key text is empty. Encoding reads them; decoding fills them.
struct KeySettingInputs {
  int mouseKey = -1;
  int swingDirection = -1;  // 0 left, 1 right
  int swingCount = 0;
  int swingDelay = 0;
  int swingSpeed = 0;
  int wheelDirection = -1;  // 0 up, 1 down
  int wheelCount = 0;
  int wheelDelay = 0;
  int wheelSpeed = 0;
  int dpi = -1;
  int fireInterval = 0;
  int fireCount = 0;
  int modifier = -1;  // 0 none, 1 Ctrl, 2 Shift, 3 Alt, 4 Win
  bool keyTextEmpty = true;
  int media = -1;
  int system = -1;
  int macro = -1;
  int macroCount = 0;  // items of the macro list
  int repeatMode = -1;  // 4: a given number of times
  int repeatCount = 0;
  int gun = -1;
  int shortcut = -1;

  friend bool operator==(const KeySettingInputs&, const KeySettingInputs&) = default;
};
