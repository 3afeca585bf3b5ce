#pragma once
// The single-instance lock, and the hand-over of an updater downloaded by an earlier run.

// What initInstance returns when another instance holds the lock.
constexpr int kInstanceRunning = 3;

// Moves a waiting "Update.tmp" of the current folder to "Update.exe" (never making it executable),
// then takes the lock file "TARNWICK_64AC97E28V2FS67" in the user's runtime folder. 3 when
// another instance holds it; otherwise 0, also when no lock could be made (the program then runs
// without one).
int initInstance();
// Lets go of the lock when this process holds it.
void releaseInstance();
