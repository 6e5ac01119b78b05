// Opening the mission files: the file of a table entry, read from the
// install directory, with its FORM BOOT entered.
#pragma once

#include <cstdint>

class IFF_FILE;

// Opens mission_file_table[file] (a missing file ends the program in the
// file object's exit) and enters BOOT; without it the program ends with
// "SCRIPT IFF - form BOOT". The directory current before is current again.
void open_mission_file(IFF_FILE* f, int32_t file);
// Finds the chunk in BOOT, or ends the program with "SCRIPT IFF - chunk ID".
void find_mission_chunk(IFF_FILE* f, uint32_t id);
