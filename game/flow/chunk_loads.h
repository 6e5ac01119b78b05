// Chunk loads of the game's start-up files: a required chunk found or the
// program ended naming it, and packed chunks (LZ or "Def!") loaded whole with
// their unpacked size, which shape sets, fonts and text tables are checked
// against.
#pragma once

#include <cstdint>

#include "engine/data/iff_file.h"

struct SHAPE_FILE;

namespace ves {

// Stands at the data of the chunk with the ID in the current FORM (searched
// from its start); a missing one ends the program through the fatal exit
// with "ID_XXXX not found".
void require_chunk(IFF_FILE* file, IFF_ID id);

// The current chunk unpacked (iff_load_lz_chunk) and its unpacked size.
void* load_lz_chunk(IFF_FILE* file, uint32_t* size);

// The current chunk loaded whole, inflated when it begins "Def!"
// (iff_load_inflated_chunk), and the size it was loaded with.
void* load_inflated_chunk(IFF_FILE* file, uint32_t* size);

// The current chunk unpacked and checked as a shape set; a bad set ends the
// program naming the file and the chunk.
SHAPE_FILE* load_lz_shape_set(IFF_FILE* file);

}  // namespace ves
