// Mission scripts: loading a mission script into a slot and running its
// commands.
#pragma once

#include <cstddef>
#include <cstdint>

struct MISSION_PARAMS;

// Loads and runs script n in the mission slot; keep_system keeps the slot's
// mission system. Returns 0.
int32_t run_mission_script(int32_t n, int32_t slot, int32_t keep_system);

// Text t of mission script n, from the random-mission files when above_one
// (the slot is 2 or above), in a new mem_alloc buffer the caller frees.
char* get_mission_text(int32_t n, int32_t t, int32_t above_one);
// Writes text with its escapes expanded against params into out (size
// bytes, NUL included).
void expand_mission_text(char* out, size_t size, const char* text, const MISSION_PARAMS& params);
