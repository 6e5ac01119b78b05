// Test-only hooks at the game thread's start, each switched on by an
// environment variable of the test interface.
#pragma once

// Runs the hook of every variable that is set, in table order.
void run_test_hooks();
