#pragma once

// Tells the user, in a message box once per folder, that a data folder
// cannot be used and why; the program goes on with what it could read.
// Installed at start-up once the language texts are loaded; the box shows
// once the main loop runs, so start-up never waits on it.
void InstallFolderProblemNotice();
