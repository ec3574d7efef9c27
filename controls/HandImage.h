#pragma once

#include <optional>

#include "dui/CDuiString.h"
#include "dui/core/CControlUI.h"

namespace DuiLib {

// An image text of the picture buttons, which may name a file anywhere on
// disk: file='...' (or res=), restype, dest, source, corner, mask, fade,
// hole, xtiled, ytiled, hsl; values in single quotes. A text without any
// key=value pair is a bare file name.
struct HandImageText {
  CDuiString file;
  CDuiString resType;
  RECT dest;
  RECT source;
  RECT corner;
  DWORD mask = 0;
  int fade = 255;
  bool hole = false;
  bool xtiled = false;
  bool ytiled = false;
  bool hsl = false;
};

// Values that do not parse are traced and keep their defaults.
HandImageText ParseHandImageText(const CDuiString& text);

// Relative to the skin folder: on this system, any name not starting with "/".
bool IsRelativeImageName(const CDuiString& name);

// The size of a picture file (a skin name or an absolute path), or none when
// it is missing or cannot be decoded.
std::optional<SIZE> PictureSize(const CDuiString& file);

// Draws a picture button's image over the control: the draw info of the paint
// manager when it names a skin file, else the text parsed as above; with
// pathOverride the file drawn is that path (the pannable button). Nothing is
// drawn when the picture is missing or the destination lies outside the
// control or the paint rectangle.
bool DrawHandImage(HDC hDC, CControlUI* control, const CDuiString& image,
                   const CDuiString* pathOverride = nullptr);

}  // namespace DuiLib
