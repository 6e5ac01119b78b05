// What the scene loader and the ambient reload share: the member of SETS.IFF
// opened on the scene reader, script chunks, and the fatal exits that name
// the scene.
#pragma once

#include <cstdint>
#include <string>

#include "engine/data/iff_file.h"

// Opens SETS.IFF from the current directory as an archive on the file and
// the member in it; a missing or bad archive or member ends the program in
// the file object's exit.
void open_scene_member(IFF_FILE* file, const char* member);
// Closes the member and the archive.
void close_scene_member(IFF_FILE* file);

// Why load_scene of the location's member and the scene would not find the
// scene in SETS.IFF of the current directory (the member, its FORM ROOM or
// the scene's form missing), as a message naming them; empty when it would,
// or when SETS.IFF cannot be opened as an archive (the load then ends in the
// file object's exit). The location is 0-35.
std::string scene_absence(int32_t location, int32_t scene);

// The current chunk in a new block of its size + 2 bytes, with the script
// end token as the word at its size rounded down to even.
uint8_t* load_script_chunk(IFF_FILE* file);

// Ends the program naming the scene of scene_member and scene_number, and
// an object (object >= 0) or a channel (channel >= 0).
[[noreturn]] void scene_fatal(const char* problem);
[[noreturn]] void object_fatal(int32_t object, const char* problem);
[[noreturn]] void channel_fatal(int32_t channel, const char* problem);

// Steps of a scene's load that the ambient reload repeats, the file standing
// in FORM ROOM or in the scene's form: the location's sound bank (FATF) in
// place of the one held, and the ambient channels of FORM AMBI.
void load_scene_bank(IFF_FILE* file);
void load_ambient_channels(IFF_FILE* file);
