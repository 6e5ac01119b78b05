// The story texts: the Huffman-coded table TXT2 in the INIT form of
// GAMEFLOW.IFF, whose numbers gamevars 45 and 46 hold.
#pragma once

#include <cstdint>

// Story text n in a new mem_alloc buffer the caller frees; n past the
// table gives "". A file without the form or the chunk ends the program
// through the file object's fatal exit.
char* story_text(int32_t n);
