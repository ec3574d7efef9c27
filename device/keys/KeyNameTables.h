#pragma once

#include <array>

// Language ids of functions that have no selection table of their own.
inline constexpr std::array<const char*, 4> GunKeyNames = {"gun_1_txt", "gun_2_txt", "gun_3_txt",
                                                           "gun_4_txt"};
inline constexpr const char* FireKeyName = "mouse_key_fire_key";
// By direction: swing 0 left, 1 right; wheel 0 up, 1 down.
inline constexpr std::array<const char*, 2> SwingDirectionNames = {"mouse_key_left_Swing",
                                                                   "mouse_key_right_Swing"};
inline constexpr std::array<const char*, 2> WheelDirectionNames = {"mouse_key_up_Swing",
                                                                   "mouse_key_down_Swing"};
// The device's own mouse functions, which the device classes label keys with.
inline constexpr std::array<const char*, 15> MouseFunctionNames = {
    "mouse_key_left",         "mouse_key_middle",    "mouse_key_right",
    "mouse_key_forward",      "mouse_key_back",      "mouse_key_fire_key",
    "mouse_key_shortcut_key", "win_key_text",        "mouse_key_smart_key",
    "com_key_nothing",        "mouse_key_DPI_loop",  "mouse_key_DPI_add",
    "mouse_key_DPI_sub",      "mouse_key_DPI_shift", "show_window"};
