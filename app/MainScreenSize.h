#pragma once

// The primary screen's size as the main window read it at start-up; the
// devices' parameter writes carry it. Set on the UI thread, read anywhere.
int MainScreenWidth();
int MainScreenHeight();
void SetMainScreenSize(int width, int height);

// The DPI the program's windows take on the primary screen: 144 on a screen
// wider than 1500 and taller than 960 pixels, otherwise 96.
int PrimaryScreenDpi();
