// Mission scripts: loading a mission script into a slot and running its
// commands.
#pragma once

#include <cstdint>

// Loads and runs script n in the mission slot; keep_system keeps the slot's
// mission system. Returns 0.
int32_t run_mission_script(int32_t n, int32_t slot, int32_t keep_system);
