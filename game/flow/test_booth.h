// Test only: VESSARION_TEST_BOOTH=ENTRY runs a booth entry (main,
// commodities, repair or equipment) at the game thread's start, as a scene's
// booth terminal would.
#pragma once

// Runs the entry on the game's booth object in the install directory with
// audio open as a pass opens it, prints "booth ENTRY" once the player has
// left it (nothing for an unknown name), and puts the current directory and
// audio back as they were.
void run_test_booth(const char* entry);
