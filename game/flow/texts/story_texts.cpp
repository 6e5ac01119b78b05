/*
 * Fetches one story text by opening the file anew, finding the form, then the chunk inside it, and
 * decoding a single string, so no table stays loaded.
 */
#include "game/flow/texts/story_texts.h"

#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"

char* story_text(int32_t n) {
  IFF_FILE file;
  file.iff_open_read("GAMEFLOW.IFF");
  if (!file.iff_find_form(ves::make_id("INIT"), iff_form_from_start()))
    iff_fatal("Form INIT not found in file: %s\n", file.m_Path);
  if (!file.iff_find_chunk(ves::make_id("TXT2"), iff_chunk_from_start()))
    iff_fatal("Chunk TXT2 not found in file: %s\n", file.m_Path);
  char* text = iff_read_huffman_string(&file, uint32_t(n));
  file.iff_close();
  return text;
}
