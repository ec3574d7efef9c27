#pragma once

class CMainWnd;

// The program from start to end: application object, single instance, skin,
// main window, message loop and tear-down. Returns the process's exit code:
// 0 (also when a running instance was brought forward), or non-zero when the
// program's data or skin cannot be loaded or another program holds its bus
// name (kExitBusNameHeld).
int RunProgram(int argc, char** argv);

// Points the skin engine at the skin folder next to the executable, loads its
// resource list and registers the control factories. False, with the reason
// on standard error, when the folder, "res.xml" or the main layout is missing.
bool InitSkinResources();

// Runs the main loop; when it ends while the main window still exists (a
// quit posted by a modal child), closes the window first so its tray icon
// goes and its threads are joined.
int RunMainLoop(CMainWnd& window);
