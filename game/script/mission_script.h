// Mission scripts: loading a mission script into a slot and running its
// commands, and the mission texts with their escapes.
//
// Mission file (FORM BOOT): chunk DATA, the string pool as an
// OFFSET_TEXT_TABLE (plain or "Def!"); chunk 000A, script 0, and the chunks
// after it scripts 1, 2, ... (their IDs are not looked at); chunk TEXT, a
// HUFFMAN_STRING_TABLE of 4 texts a script (offer, objective, success,
// failure). A script is s32 little-endian words: a command 0-40 and its
// operands, ended by command 2.
#pragma once

#include <cstddef>
#include <cstdint>

struct MISSION_PARAMS;

constexpr int32_t MISSION_COMMAND_COUNT = 41;
constexpr int32_t MISSION_END_COMMAND = 2;
// An operand word that names parameter k, the next word.
constexpr int32_t MISSION_PARAM_MARK = 0x7FFFFFFF;
// Command 1's operand for the player's current system.
constexpr int32_t MISSION_CURRENT_SYSTEM = 0x7FFFFFFD;
constexpr int32_t MISSION_FILE_COUNT = 12;
// Scripts of slots 2-4 below this number are in missionr.iff; from it on,
// forty to each of mission0.iff to mission9.iff.
constexpr int32_t RANDOM_MISSION_SCRIPTS = 72;
constexpr int32_t BOARD_SCRIPTS_PER_FILE = 40;
constexpr int32_t MISSION_TEXTS_PER_SCRIPT = 4;
// The four texts of a script.
constexpr int32_t MISSION_OFFER_TEXT = 0;
constexpr int32_t MISSION_OBJECTIVE_TEXT = 1;
constexpr int32_t MISSION_SUCCESS_TEXT = 2;
constexpr int32_t MISSION_FAILURE_TEXT = 3;
// Escape bytes of mission texts.
constexpr uint8_t ESCAPE_ROUTE = 0xF7;   // a nav point byte: the jump count to it
constexpr uint8_t ESCAPE_JUMPS = 0xF8;   // "(n)" for a route of more than one jump
constexpr uint8_t ESCAPE_PARAM = 0xF9;   // 0x80 + k: parameter k as its place or value
constexpr uint8_t ESCAPE_PARAM_BASE = 0x80;

// The mission files: 0 missionm.iff, 1 missionr.iff, 2-11 mission0.iff to
// mission9.iff.
extern const char* const mission_file_table[MISSION_FILE_COUNT];

// Where script n of a slot is: the file's entry in mission_file_table and
// the script's index in it. Slots 0 and 1 read missionm.iff at n; slots 2-4
// read missionr.iff below 72, then forty scripts a file.
struct MISSION_SCRIPT_PLACE {
  int32_t m_File;
  int32_t m_Index;
};
MISSION_SCRIPT_PLACE mission_script_place(int32_t n, int32_t slot);

// Loads and runs script n in the mission slot; keep_system keeps the slot's
// mission system. Returns 0.
int32_t run_mission_script(int32_t n, int32_t slot, int32_t keep_system);

// Text t of mission script n, from the random-mission files when above_one
// (the slot is 2 or above), in a new mem_alloc buffer the caller frees.
char* get_mission_text(int32_t n, int32_t t, int32_t above_one);
// Writes text with its escapes expanded against params into out (size
// bytes, NUL included).
void expand_mission_text(char* out, size_t size, const char* text, const MISSION_PARAMS& params);
