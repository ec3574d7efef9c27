// The commands of the main window's popup menus: the tray menu's window
// items and the macro action menu's recording and mouse-button items.
#include <string>

#include "app/CMainWnd.h"
#include "app/MacroRecordModes.h"
#include "device/CQuillmarUSBDevice.h"
#include "skin/SkinContract.h"

using namespace DuiLib;

namespace {

namespace menu = skin::macro_action_menu_xml;

constexpr int kKeyboardType = 1;
constexpr int kMouseType = 2;

// Recording that keeps the measured waits, or the fixed wait when the macro
// panel of the selected keyboard or mouse asks for it; nothing without a device.
void RecordKeepingWaits(CMainWnd& window, int hookMode) {
  CQuillmarUSBDevice* device = window.GetSelectedDevice();
  if (!device) return;
  const int type = device->GetDeviceType();
  const bool hasPanel = type == kKeyboardType || type == kMouseType;
  window.StartMacroRecording(
      hasPanel && window.IsFixedDelayChecked() ? kRecordFixedWait : kRecordMeasuredWaits,
      hookMode);
}

struct MenuRoute {
  const char* item;
  void (*action)(CMainWnd&);
};

const MenuRoute kMenuRoutes[] = {
    {menu::redio_previous_record_time,
     [](CMainWnd& w) { RecordKeepingWaits(w, kHookInsertBefore); }},
    {menu::redio_previous_constant_time,
     [](CMainWnd& w) { w.StartMacroRecording(kRecordFixedWait, kHookInsertBefore); }},
    {menu::redio_previous_ignore_time,
     [](CMainWnd& w) { w.StartMacroRecording(kRecordNoWaits, kHookInsertBefore); }},
    {menu::redio_later_record_time, [](CMainWnd& w) { RecordKeepingWaits(w, kHookInsertAfter); }},
    {menu::redio_later_constant_time,
     [](CMainWnd& w) { w.StartMacroRecording(kRecordFixedWait, kHookInsertAfter); }},
    {menu::redio_later_ignore_time,
     [](CMainWnd& w) { w.StartMacroRecording(kRecordNoWaits, kHookInsertAfter); }},
    {skin::menu_xml::about_menu, [](CMainWnd& w) { w.OpenAboutWindow(); }},
    {skin::menu_xml::setwnd_menu, [](CMainWnd& w) { w.OpenSettingsWindow(1); }},
    {menu::macro_action_edit,
     [](CMainWnd& w) { w.StartMacroRecording(kRecordNoWaits, kHookReplaceAction); }},
};

// "<button>_down", "<button>_up" and "<button>_click" insert a mouse-button
// action (a click: down, then up) and save the macro once.
struct ButtonInsert {
  const char* button;
  void (CMainWnd::*down)();
  void (CMainWnd::*up)();
};

const ButtonInsert kButtonInserts[] = {
    {"left", &CMainWnd::InsertMacroLeftDown, &CMainWnd::InsertMacroLeftUp},
    {"middle", &CMainWnd::InsertMacroMiddleDown, &CMainWnd::InsertMacroMiddleUp},
    {"right", &CMainWnd::InsertMacroRightDown, &CMainWnd::InsertMacroRightUp},
    {"forward", &CMainWnd::InsertMacroForwardDown, &CMainWnd::InsertMacroForwardUp},
    {"back", &CMainWnd::InsertMacroBackDown, &CMainWnd::InsertMacroBackUp},
};

bool RunButtonInsert(CMainWnd& window, const CDuiString& item) {
  for (const ButtonInsert& row : kButtonInserts) {
    const std::string button = row.button;
    const bool down = item.CompareNoCase(button + "_down") == 0;
    const bool up = item.CompareNoCase(button + "_up") == 0;
    const bool click = item.CompareNoCase(button + "_click") == 0;
    if (!down && !up && !click) continue;
    if (down || click) (window.*row.down)();
    if (up || click) (window.*row.up)();
    window.SaveCurrentMacro();
    return true;
  }
  return false;
}

}  // namespace

void CMainWnd::OnMenuCommand(const CDuiString& name, const CDuiString&, const CDuiString&) {
  for (const MenuRoute& row : kMenuRoutes) {
    if (name.CompareNoCase(row.item) != 0) continue;
    row.action(*this);
    return;
  }
  RunButtonInsert(*this, name);
}
