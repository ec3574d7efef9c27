#include "messages/AppMessages.h"

#include <string>

#include "platform/message/RegisteredMessages.h"
#include "platform/trace/DebugOutput.h"

const UINT WM_HOOK_KEY_SINGLEKEY_MSG = RegisterWindowMessageW("WM_HOOK_KEY_SINGLEKEY_MSG");
const UINT WM_HOOK_KEY_HITKEY_MSG = RegisterWindowMessageW("WM_HOOK_KEY_HITKEY_MSG");
const UINT WM_HOOK_KEY_KBMACRO_MSG = RegisterWindowMessageW("WM_HOOK_KEY_KBMACRO_MSG");
const UINT WM_HOOK_KEY_MSMACRO_MSG = RegisterWindowMessageW("WM_HOOK_KEY_MSMACRO_MSG");
const UINT WM_HOOK_KEY_KBMACROSINGLE_MSG = RegisterWindowMessageW("WM_HOOK_KEY_KBMACROSINGLE_MSG");
const UINT WM_HOOK_KEY_KBMACROPREVIOUS_MSG =
    RegisterWindowMessageW("WM_HOOK_KEY_KBMACROPREVIOUS_MSG");
const UINT WM_HOOK_KEY_KBMACROLATER_MSG = RegisterWindowMessageW("WM_HOOK_KEY_KBMACROLATER_MSG");
const UINT WM_HOOK_MOU_SINGLEKEY_MSG = RegisterWindowMessageW("WM_HOOK_MOU_SINGLEKEY_MSG");
const UINT WM_HOOK_MOU_HITKEY_MSG = RegisterWindowMessageW("WM_HOOK_MOU_HITKEY_MSG");
const UINT WM_HOOK_MOU_KBMACRO_MSG = RegisterWindowMessageW("WM_HOOK_MOU_KBMACRO_MSG");
const UINT WM_HOOK_MOU_MSMACRO_MSG = RegisterWindowMessageW("WM_HOOK_MOU_MSMACRO_MSG");
const UINT WM_HOOK_KEY_MSMACROSINGLE_MSG = RegisterWindowMessageW("WM_HOOK_KEY_MSMACROSINGLE_MSG");
const UINT WM_HOOK_KEY_MSMACROPREVIOUS_MSG =
    RegisterWindowMessageW("WM_HOOK_KEY_MSMACROPREVIOUS_MSG");
const UINT WM_HOOK_KEY_MSMACROLATER_MSG = RegisterWindowMessageW("WM_HOOK_KEY_MSMACROLATER_MSG");
const UINT UWM_MOUSERBUTTONDOWN_USER_MSG = RegisterWindowMessageW("UWM_MOUSERBUTTONDOWN_USER_MSG");
const UINT UWM_MOUSELBUTTONUP_USER_MSG = RegisterWindowMessageW("UWM_MOUSELBUTTONUP_USER_MSG");
const UINT UWM_MOUSELBUTTONDOWN_USER_MSG = RegisterWindowMessageW("UWM_MOUSELBUTTONDOWN_USER_MSG");
const UINT UWM_MOUSERBUTTONUP_USER_MSG = RegisterWindowMessageW("UWM_MOUSERBUTTONUP_USER_MSG");
const UINT UWM_MOUSERBUTTONDOWN_USER_MSG2 = RegisterWindowMessageW("UWM_MOUSERBUTTONDOWN_USER_MSG");
const UINT UWM_MOUSEMOVE_USER_MSG = RegisterWindowMessageW("UWM_MOUSEMOVE_USER_MSG");
const UINT Game_Start = RegisterWindowMessageW("Game_Start");
const UINT Game_End = RegisterWindowMessageW("Game_End");
const UINT Game_Kill = RegisterWindowMessageW("Game_Kill");
const UINT Game_Death = RegisterWindowMessageW("Game_Death");

UINT UWM_INSTANCE_ACTIVATE_MSG = 0;
UINT UWM_UPDATER_PROGRESS_MSG = 0;
UINT UWM_LIGHT_CONTROL_STATE_MSG = 0;
UINT UWM_SET_LIGHT_CONTROL_MSG = 0;
UINT UWM_WORKTOOL_QUERY_MSG = 0;
UINT UWM_EXTERNAL_RGB_MSG = 0;

namespace {

const UINT* const kHookMessages[] = {
    &WM_HOOK_KEY_SINGLEKEY_MSG,       &WM_HOOK_KEY_HITKEY_MSG,
    &WM_HOOK_KEY_KBMACRO_MSG,         &WM_HOOK_KEY_MSMACRO_MSG,
    &WM_HOOK_KEY_KBMACROSINGLE_MSG,   &WM_HOOK_KEY_KBMACROPREVIOUS_MSG,
    &WM_HOOK_KEY_KBMACROLATER_MSG,    &WM_HOOK_MOU_SINGLEKEY_MSG,
    &WM_HOOK_MOU_HITKEY_MSG,          &WM_HOOK_MOU_KBMACRO_MSG,
    &WM_HOOK_MOU_MSMACRO_MSG,         &WM_HOOK_KEY_MSMACROSINGLE_MSG,
    &WM_HOOK_KEY_MSMACROPREVIOUS_MSG, &WM_HOOK_KEY_MSMACROLATER_MSG,
    &UWM_MOUSERBUTTONDOWN_USER_MSG,   &UWM_MOUSELBUTTONUP_USER_MSG,
    &UWM_MOUSELBUTTONDOWN_USER_MSG,   &UWM_MOUSERBUTTONUP_USER_MSG,
    &UWM_MOUSERBUTTONDOWN_USER_MSG2,  &UWM_MOUSEMOVE_USER_MSG,
};

}  // namespace

UINT RegisterActivateMessage() {
  UWM_INSTANCE_ACTIVATE_MSG = RegisterWindowMessageW(kActivateMessageName);
  DebugOutput("软件标示：" + std::to_string(UWM_INSTANCE_ACTIVATE_MSG));
  return UWM_INSTANCE_ACTIVATE_MSG;
}

void RegisterGuidMessages() {
  UWM_UPDATER_PROGRESS_MSG = RegisterWindowMessageW(kUpdaterProgressName);
  UWM_LIGHT_CONTROL_STATE_MSG = RegisterWindowMessageW(kLightControlStateName);
  UWM_SET_LIGHT_CONTROL_MSG = RegisterWindowMessageW(kSetLightControlName);
  UWM_WORKTOOL_QUERY_MSG = RegisterWindowMessageW(kWorkToolQueryName);
  UWM_EXTERNAL_RGB_MSG = RegisterWindowMessageW(kExternalRgbName);
}

void AdmitFilteredMessages() {
  for (UINT msg : {UWM_INSTANCE_ACTIVATE_MSG, UWM_UPDATER_PROGRESS_MSG, UWM_LIGHT_CONTROL_STATE_MSG,
                   UWM_WORKTOOL_QUERY_MSG})
    ChangeWindowMessageFilter(msg, MSGFLT_ADD);
  for (const UINT* msg : kHookMessages) ChangeWindowMessageFilter(*msg, MSGFLT_ADD);
}

bool IsHookMessage(UINT msg) {
  if (msg < kFirstRegisteredMessage) return false;
  for (const UINT* hook : kHookMessages)
    if (*hook == msg) return true;
  return false;
}

bool IsGameMessage(UINT msg) {
  return msg >= kFirstRegisteredMessage &&
         (msg == Game_Start || msg == Game_End || msg == Game_Kill || msg == Game_Death);
}
