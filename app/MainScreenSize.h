#pragma once

// The primary screen's size as the main window read it at start-up; the
// devices' parameter writes carry it. Set on the UI thread, read anywhere.
int MainScreenWidth();
int MainScreenHeight();
void SetMainScreenSize(int width, int height);
