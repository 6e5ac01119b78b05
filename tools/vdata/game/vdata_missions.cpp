// vdata missions [--json] FILE: a mission file (missionm.iff, missionr.iff,
// mission0.iff ...) read with the game's readers and printed in the source
// form of tools/writers/game/mission_writer.h, which writes it back.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "game/flow/texts/text_table.h"
#include "game/script/mission_script.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/listing_args.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/game/mission_writer.h"

namespace {

using ves::tools::MissionFile;
using ves::tools::MissionScript;

constexpr IFF_ID ID_BOOT = ves::make_id("BOOT");
constexpr IFF_ID ID_DATA = ves::make_id("DATA");
constexpr IFF_ID ID_TEXT = ves::make_id("TEXT");
constexpr IFF_ID ID_FIRST_SCRIPT = ves::make_id("000A");

// Returns the exit code 1, so that a caller can report and leave in one return statement.
int refuse(const char* name, const std::string& why) {
  std::fprintf(stderr, "vdata missions: %s: %s\n", name, why.c_str());
  return 1;
}

// The file as the game finds it: the pool, the chunks from 000A up to TEXT
// and the texts.
int read_missions(IFF_FILE& f, const char* name, MissionFile* file) {
  if (!f.iff_find_form(ID_BOOT, 0)) return refuse(name, "SCRIPT IFF - form BOOT");
  if (!f.iff_find_chunk(ID_DATA, 0)) return refuse(name, "SCRIPT IFF - chunk DATA");
  // The table is only borrowed for the copy: its entries go into file->pool, which is used long
  // after the table is freed.
  OFFSET_TEXT_TABLE* pool = load_text_table(&f);
  for (uint32_t n = 0; n < text_table_count(pool); ++n) file->pool.emplace_back(text_table_entry(pool, int32_t(n)));
  free_text_table(pool);
  // Only the first script is looked up by its id. The following ones are taken by position,
  // whatever their ids, until one of the ending ids or the end of the form.
  if (!f.iff_find_chunk(ID_FIRST_SCRIPT, 0)) return refuse(name, "SCRIPT IFF - chunk 000A");
  for (;;) {
    // Checked before any word is read. A script is a row of 4-byte words, so a size of 12 gives 3
    // words while 10 is refused, as is a chunk that runs past the end of its form.
    if (f.m_ChunkSize < 0 || f.m_ChunkSize % 4 != 0 || f.m_Logical + f.m_ChunkSize > f.level_end())
      return refuse(name, "chunk " + std::string(iff_id_text(f.m_ChunkId).text) + " is not whole words");
    MissionScript script;
    for (int32_t k = 0; k < f.m_ChunkSize / 4; ++k) script.words.push_back(int32_t(f.iff_read_u32()));
    file->scripts.push_back(std::move(script));
    const int64_t next = f.chunk_after();
    // A further chunk needs room for its 8-byte header, both within the form and within the file
    // itself, whichever ends first.
    if (next + 8 > std::min(f.level_end(), f.m_Size)) break;
    f.read_header(next);
    if (f.m_ChunkId == ID_TEXT || f.m_ChunkId == ID_DATA || f.m_ChunkId == ID_FORM) break;
  }
  // The walk may have stopped at another chunk or at the end, so TEXT is searched for anew.
  if (!f.iff_find_chunk(ID_TEXT, 0)) return refuse(name, "SCRIPT IFF - chunk TEXT");
  for (size_t n = 0; n < file->scripts.size(); ++n)
    for (int t = 0; t < MISSION_TEXTS_PER_SCRIPT; ++t) {
      // The texts lie in one run, a fixed number for each script: text t of script n is number n *
      // MISSION_TEXTS_PER_SCRIPT + t. The returned string belongs to the caller, so it is stored
      // before being freed.
      char* text = iff_read_huffman_string(&f, uint32_t(n * MISSION_TEXTS_PER_SCRIPT + size_t(t)));
      file->scripts[n].texts[t] = text;
      mem_free(text);
    }
  // Compared after the reads. The script loop runs at least once, so at least one text has been
  // asked for by now.
  if (f.m_nHuffStrings != file->scripts.size() * MISSION_TEXTS_PER_SCRIPT)
    return refuse(name, "TEXT holds " + std::to_string(f.m_nHuffStrings) + " texts for " +
                            std::to_string(file->scripts.size()) + " scripts");
  return 0;
}

void print_json(const char* name, const MissionFile& file, const std::string& source) {
  using ves::tools::json_string;
  std::printf("{\"name\": %s, \"pool\": [", json_string(name).c_str());
  for (size_t k = 0; k < file.pool.size(); ++k) std::printf("%s%s", k ? ", " : "", json_string(file.pool[k]).c_str());
  std::printf("], \"scripts\": [");
  for (size_t n = 0; n < file.scripts.size(); ++n) {
    const MissionScript& s = file.scripts[n];
    std::printf("%s{\"number\": %zu, \"texts\": [", n ? ", " : "", n);
    for (int t = 0; t < MISSION_TEXTS_PER_SCRIPT; ++t) std::printf("%s%s", t ? ", " : "", json_string(s.texts[t]).c_str());
    std::printf("], \"words\": [");
    for (size_t w = 0; w < s.words.size(); ++w) std::printf("%s%d", w ? ", " : "", s.words[w]);
    std::printf("]}");
  }
  std::printf("], \"source\": %s}\n", json_string(source).c_str());
}

// Returns 2 when the arguments or the opening fail, and 1 when the file's contents are refused.
int run(int argc, char** argv) {
  bool json = false;
  const char* name = ves::tools::listing_args(argc, argv, &json);
  if (!name) return 2;
  IFF_FILE f;
  if (!ves::tools::open_listing_file(f, "missions", name)) return 2;
  MissionFile file;
  if (read_missions(f, name, &file) != 0) return 1;
  f.iff_close();
  std::string error;
  // Done for both output forms, since the JSON carries the source text too; a file that cannot be
  // disassembled therefore prints no JSON either.
  const auto source = ves::tools::disassemble_missions(file, &error);
  if (!source) return refuse(name, error);
  if (json)
    print_json(name, file, *source);
  else
    std::fputs(source->c_str(), stdout);
  return 0;
}

}  // namespace

VDATA_COMMAND(missions, "missions", "[--json] FILE", run);
