#pragma once

#include <string>

namespace DuiLib {

class CPaintManagerUI;

// Where a window's controls are, for end-to-end tests that click them by name.
// With TQ580_TRACE_LAYOUT naming a folder, a window writes after each paint
// that moved a control or changed a text
// <folder>/<window class>.<X window id in hex>.json, removed when the window
// goes:
//   {"scale": 1.5, "size": [width, height],
//    "controls": {"name": [[left, top, right, bottom, enabled, selected], ...]},
//    "texts": {"name": [[text, hint], ...]}}
// in window pixels (selected: an option or check box that is), visible
// controls only, each clipped to its ancestors; the program's styled JSON,
// so names in byte order, each name's rectangles in tree order. An unnamed
// control is listed as "<parent's key>#<index>" (the index among its parent's
// children; the root's key is empty), so the entries of a drop-down list are
// "#0", "#1", ... and the rows of a list "list#2#0", ... "texts" holds the
// visible controls that have a text or a hint (tooltip, a page's tooltip
// title and text, an edit's hint; one per line), in tree order per name.
class LayoutTrace {
 public:
  LayoutTrace() = default;
  ~LayoutTrace();
  LayoutTrace(const LayoutTrace&) = delete;
  LayoutTrace& operator=(const LayoutTrace&) = delete;

  // The folder, or empty when not asked for.
  static const std::string& Folder();
  // Writes the file when the layout changed since the last call.
  void AfterPaint(CPaintManagerUI& manager, const std::string& windowClass,
                  unsigned long long windowId, double scale);

 private:
  std::string last_;
  std::string path_;
};

}  // namespace DuiLib
