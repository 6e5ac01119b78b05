// space.iff from any bytes, read as a flight reads it: FORM BOOT entered,
// the standard shapes and sounds, the fonts, the strategies and a text list
// (chunk LIST of BOOT, drawn with the fonts) load or end through a named
// fatal exit of the file object (which the fuzz build lets this target
// catch); never a crash or a read out of bounds. A loader whose form or
// chunks are missing is skipped: the game's own exit for those is not the
// file object's.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/display.h"
#include "space/resources/space_resources.h"
#include "space/world/space_world.h"
#include "tests/fuzz/fuzz_heaps.h"
#include "tools/common/file_bytes.h"
#include "tools/common/scratch_dir.h"

namespace {

std::set<const void*> g_before;
bool g_refused;
ves::tools::ScratchDir* g_dir;
SPACE_WORLD* g_world;
std::vector<uint8_t> g_screen(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);

IFF_ID id(const char* text) { return ves::read_be32(reinterpret_cast<const uint8_t*>(text)); }

// Whether the form of BOOT holds every chunk named.
bool form_holds(IFF_FILE* f, IFF_ID form, std::initializer_list<const char*> chunks) {
  if (!f->iff_find_form(form, iff_form_from_start())) return false;
  bool all = true;
  for (const char* c : chunks) all = all && f->iff_find_chunk(id(c), iff_chunk_from_start());
  f->iff_leave_form();
  return all;
}

// Whether FORM MAN_ holds chunk "0000" and 173 more after it.
bool strategies_whole(IFF_FILE* f) {
  if (!f->iff_find_form(id("MAN_"), iff_form_from_start())) return false;
  bool whole = f->iff_find_chunk(iff_number_id(0), iff_chunk_from_start());
  for (int32_t n = 1; whole && n < STRATEGY_COUNT; ++n) {
    const int64_t next = f->chunk_after();
    whole = next >= 0 && next + 8 <= std::min(f->level_end(), f->m_Size);
    if (whole) f->read_header(next);
  }
  f->iff_leave_form();
  return whole;
}

template <class CALL>
void guarded(CALL call) {
  try {
    call();
  } catch (const ves::FATAL_EXIT&) {
    g_refused = true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_before = ves::fuzz::start_engine_reads();
  g_dir = new ves::tools::ScratchDir(true);
  g_world = new SPACE_WORLD();
  screen_bitmap = GFX_BITMAP{g_screen.data(), SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ves::tools::write_file(g_dir->file("SPACE.IFF"), ves::tools::Bytes(data, data + size));
  g_refused = false;
  SPACE_WORLD* w = g_world;
  IFF_FILE* f = &w->m_SpaceFile;
  f->iff_open_read("SPACE.IFF");
  if (f->iff_find_form(id("BOOT"), iff_form_from_start())) {
    if (form_holds(f, id("STD_"), {"SHP1", "SMP1", "SMP2"})) guarded([w] { load_space_std(w); });
    free_space_std(w);
    if (form_holds(f, id("FONT"), {"FNT1", "FNT2"})) {
      guarded([w] { load_space_fonts(w); });
      if (w->m_pFonts[0] && w->m_pFonts[1] && f->iff_find_chunk(id("LIST"), iff_chunk_from_start()))
        guarded([w] { draw_text_list(w); });
    }
    free_space_fonts(w);
    if (strategies_whole(f)) guarded([w] { load_strategies(w); });
    free_strategies(w);
  }
  f->iff_close();
  ves::fuzz::settle_heaps(g_before, g_refused);
  return 0;
}
