#pragma once

// What the program tells the user without being asked, a data folder it
// cannot use or a save that failed, is told once per cause for the whole
// start: one message box per cause. The folders' box names every unusable
// folder and why; a folder found while it is open joins it, one found after
// it closed adds nothing (the trace keeps it). A failed save of a file in a
// folder already told adds nothing either.
//
// Installed early in the start; notices are kept until OpenStartNotices.
void InstallStartNotices();
// From now on the boxes show: once the main window has loaded the texts of
// its language (after its "windowinit"). The boxes run on the UI thread's
// loop, so start-up never waits on them. UI thread.
void OpenStartNotices();
