#pragma once

namespace platform {

// The single-instance rule for this user. True: this process is the first
// instance and keeps the claim for its life. False: an instance runs already
// (it learns of this start from the caller's broadcast). With a session bus
// the claim is the program's bus name; without one it is the lock file.
// UI thread, after the Qt application object exists.
bool ClaimSingleInstance();

}  // namespace platform
