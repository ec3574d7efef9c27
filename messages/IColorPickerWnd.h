#pragma once

#include <cstdint>

#include "dui/window/CWindowWnd.h"

// What the main window asks of the colour picker it opens for a DPI stage.
class IColorPickerWnd {
 public:
  virtual ~IColorPickerWnd() = default;
  virtual DuiLib::CWindowWnd& Window() = 0;
  virtual void SetDPI(int dpi) = 0;
  virtual void SetColor(uint32_t argb) = 0;
  virtual void Enable7Color(bool enable) = 0;
  // The confirmed colour as 0xFFRRGGBB; the opener takes its three low bytes.
  virtual uint32_t GetColor() = 0;
};
