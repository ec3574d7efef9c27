#pragma once

#include <array>
#include <cstdint>

#include "storage/KeyCodeEntry.h"

// The key panel's selection lists: a row's index is its item's index in the
// panel's list, and the name table of the same order gives each item's
// language id. Rows are {row index, group, value, code}.

inline constexpr std::array<KeyCodeEntry, 5> MouseKeyTable = {{
    {0, 0x10, 0x01, 0},
    {1, 0x10, 0x04, 0},
    {2, 0x10, 0x02, 0},
    {3, 0x10, 0x10, 0},
    {4, 0x10, 0x08, 0},
}};
inline constexpr std::array<const char*, 5> MouseKeyNames = {
    "mouse_key_left", "mouse_key_middle", "mouse_key_right", "mouse_key_forward", "mouse_key_back"};

inline constexpr std::array<KeyCodeEntry, 3> DpiKeyTable = {{
    {0, 0x13, 1, 0},
    {1, 0x13, 2, 0},
    {2, 0x13, 3, 0},
}};
inline constexpr std::array<const char*, 3> DpiKeyNames = {"mouse_key_DPI_add", "mouse_key_DPI_sub",
                                                           "mouse_key_DPI_loop"};

inline constexpr std::array<KeyCodeEntry, 3> SystemKeyTable = {{
    {0, 0x40, 0x01, 0},
    {1, 0x40, 0x02, 0},
    {2, 0x40, 0x04, 0},
}};
inline constexpr std::array<const char*, 3> SystemKeyNames = {"system_power", "system_sleep",
                                                              "system_wake_up"};

// Consumer usages: value = low byte, code = high byte.
inline constexpr std::array<KeyCodeEntry, 18> MediaKeyTable = {{
    {0, 0x30, 0x83, 0x01},
    {1, 0x30, 0xCD, 0x00},
    {2, 0x30, 0xB7, 0x00},
    {3, 0x30, 0xB6, 0x00},
    {4, 0x30, 0xB5, 0x00},
    {5, 0x30, 0xEA, 0x00},
    {6, 0x30, 0xE9, 0x00},
    {7, 0x30, 0xE2, 0x00},
    {8, 0x30, 0x23, 0x02},
    {9, 0x30, 0x27, 0x02},
    {10, 0x30, 0x26, 0x02},
    {11, 0x30, 0x24, 0x02},
    {12, 0x30, 0x25, 0x02},
    {13, 0x30, 0x2A, 0x02},
    {14, 0x30, 0x21, 0x02},
    {15, 0x30, 0x94, 0x01},
    {16, 0x30, 0x92, 0x01},
    {17, 0x30, 0x8A, 0x01},
}};
inline constexpr std::array<const char*, 18> MediaKeyNames = {
    "media_text",    "media_play",   "media_stop", "media_prev",  "media_next", "media_vol_sub",
    "media_vol_add", "media_mute",   "web_text",   "web_refresh", "wed_stop",   "wed_back",
    "wed_forward",   "wed_favorite", "web_search", "media_mypc",  "media_calc", "media_mail"};

// Ctrl shortcuts: right Ctrl (value 0x10) with the key's HID usage.
inline constexpr std::array<KeyCodeEntry, 11> CtrlShortcutKeyTable = {{
    {0, 0x20, 0x10, 0x12},
    {1, 0x20, 0x10, 0x11},
    {2, 0x20, 0x10, 0x1D},
    {3, 0x20, 0x10, 0x16},
    {4, 0x20, 0x10, 0x06},
    {5, 0x20, 0x10, 0x1B},
    {6, 0x20, 0x10, 0x19},
    {7, 0x20, 0x10, 0x09},
    {8, 0x20, 0x10, 0x04},
    {9, 0x20, 0x10, 0x2D},
    {10, 0x20, 0x10, 0x2E},
}};
inline constexpr std::array<const char*, 11> CtrlShortcutKeyNames = {
    "custem_open",       "custem_new",    "custem_undo",   "custem_save",
    "custem_copy",       "custem_cut",    "custem_paste",  "custem_find",
    "custem_select_all", "custem_narrow", "custem_magnify"};

static_assert(MouseKeyTable.size() == MouseKeyNames.size());
static_assert(DpiKeyTable.size() == DpiKeyNames.size());
static_assert(SystemKeyTable.size() == SystemKeyNames.size());
static_assert(MediaKeyTable.size() == MediaKeyNames.size());
static_assert(CtrlShortcutKeyTable.size() == CtrlShortcutKeyNames.size());
