#pragma once

#include <cstddef>

#include "dui/window/LanguageChangedMessage.h"
#include "messages/CopyDataKinds.h"
#include "platform/message/WindowMessages.h"

// The program's window messages: private ids of its own threads and windows,
// the registered names other programs and the input hook share; the
// WM_COPYDATA kinds are music capture's.

// Private messages.
inline constexpr UINT UWM_TRAY_NOTIFY_MSG = WM_USER + 1;
// wParam 1: a tray appeared on the desktop; 0: it went away.
inline constexpr UINT UWM_TRAY_HOST_MSG = WM_USER + 2;
// wParam 0: no keyboard settings program was found to open; 1: no mouse one.
inline constexpr UINT UWM_NO_SYSTEM_SETTINGS_MSG = WM_USER + 3;
inline constexpr UINT UWM_HOOK_CONTROL_MSG = WM_USER + 30;
inline constexpr UINT UWM_MENU_CLICK_MSG = WM_USER + 121;
inline constexpr UINT UWM_DPI_NOTICE_MSG = WM_USER + 200;
inline constexpr UINT UWM_SHOW_SETTING_PROGRESS_MSG = 0xC00;
inline constexpr UINT UWM_DEVICE_ARRIVED_MSG = 0xC12;
inline constexpr UINT UWM_DEVICE_REMOVED_MSG = 0xC13;
inline constexpr UINT UWM_DOWNLOAD_FINISHED_MSG = 0xC14;
inline constexpr UINT UWM_SHOW_SETTINGS_MSG = 0xC15;
inline constexpr UINT UWM_UPDATE_CHECKED_MSG = 0xC16;
inline constexpr UINT UWM_DEVICE_PROFILE_MSG = 0xD00;
inline constexpr UINT UWM_DEVICE_STATUS_MSG = 0xD01;
inline constexpr UINT UWM_IGNORED_D02_MSG = 0xD02;
inline constexpr UINT UWM_LINK_SWITCHED_MSG = 0xD03;

// Registered at static initialisation, in this order (20 hook and mouse names,
// the second "UWM_MOUSERBUTTONDOWN_USER_MSG" sharing the first one's id, then
// the four game names).
extern const UINT WM_HOOK_KEY_SINGLEKEY_MSG;
extern const UINT WM_HOOK_KEY_HITKEY_MSG;
extern const UINT WM_HOOK_KEY_KBMACRO_MSG;
extern const UINT WM_HOOK_KEY_MSMACRO_MSG;
extern const UINT WM_HOOK_KEY_KBMACROSINGLE_MSG;
extern const UINT WM_HOOK_KEY_KBMACROPREVIOUS_MSG;
extern const UINT WM_HOOK_KEY_KBMACROLATER_MSG;
extern const UINT WM_HOOK_MOU_SINGLEKEY_MSG;
extern const UINT WM_HOOK_MOU_HITKEY_MSG;
extern const UINT WM_HOOK_MOU_KBMACRO_MSG;
extern const UINT WM_HOOK_MOU_MSMACRO_MSG;
extern const UINT WM_HOOK_KEY_MSMACROSINGLE_MSG;
extern const UINT WM_HOOK_KEY_MSMACROPREVIOUS_MSG;
extern const UINT WM_HOOK_KEY_MSMACROLATER_MSG;
extern const UINT UWM_MOUSERBUTTONDOWN_USER_MSG;
extern const UINT UWM_MOUSELBUTTONUP_USER_MSG;
extern const UINT UWM_MOUSELBUTTONDOWN_USER_MSG;
extern const UINT UWM_MOUSERBUTTONUP_USER_MSG;
extern const UINT UWM_MOUSERBUTTONDOWN_USER_MSG2;
extern const UINT UWM_MOUSEMOVE_USER_MSG;
extern const UINT Game_Start;
extern const UINT Game_End;
extern const UINT Game_Kill;
extern const UINT Game_Death;

// Registered at start-up by RegisterActivateMessage and RegisterGuidMessages;
// 0 before.
extern UINT UWM_INSTANCE_ACTIVATE_MSG;
extern UINT UWM_UPDATER_PROGRESS_MSG;
extern UINT UWM_LIGHT_CONTROL_STATE_MSG;
extern UINT UWM_SET_LIGHT_CONTROL_MSG;
extern UINT UWM_WORKTOOL_QUERY_MSG;
extern UINT UWM_EXTERNAL_RGB_MSG;

inline constexpr char kActivateMessageName[] = "TQ580";
inline constexpr char kUpdaterProgressName[] = "{4695579F-999A-41d4-9FAF-EFFCE93EBF15}";
inline constexpr char kLightControlStateName[] = "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}";
inline constexpr char kSetLightControlName[] = "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}";
inline constexpr char kWorkToolQueryName[] = "{4695579F-999A-41d4-9FAF-EFFCE93EBF18}";
inline constexpr char kExternalRgbName[] = "{4695579F-999A-41d4-9FAF-EFFCE93EBE19}";

// Registers "TQ580", traces its id and returns it.
UINT RegisterActivateMessage();
// Registers the five GUID-named messages in their order.
void RegisterGuidMessages();

// The messages admitted for other processes, in admission order (24 entries).
void AdmitFilteredMessages();

// True for the hook and mouse names (the input hook's messages).
bool IsHookMessage(UINT msg);
bool IsGameMessage(UINT msg);
