// The readers of pad.iff's record chunks on arbitrary bytes. The first byte
// chooses: a text list or map places checked as the pad checks them (an
// accepted list goes through the source form and the writer back to the
// same bytes), the pad's source form parsed and written, or a page's text
// lists drawn from a pad file by the game's reader, which either draws
// within the screen or ends through the fatal exit (caught here) without a
// heap block left behind.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/display.h"
#include "engine/data/fatal_exit_hook.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "game/pad/pad.h"
#include "game/pad/pad_colours.h"
#include "game/pad/pad_records.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/game/pad_writer.h"
#include "tools/writers/gfx/font_writer.h"

namespace {

using ves::tools::Bytes;
using ves::tools::PAD_CHUNK_KIND;

// An accepted list, listed as source lines and written again, gives the
// bytes up to and with its last end record.
void records(PAD_CHUNK_KIND kind, const uint8_t* data, size_t size) {
  const Bytes bytes(data, data + size);
  const auto lists = ves::tools::read_pad_records(kind, bytes, nullptr);
  if (!lists) return;
  std::string source = "FORM TEST\n  DATA " + std::string(ves::tools::pad_kind_word(kind)) + "\n";
  size_t records = 0;
  for (size_t n = 0; n < lists->size(); ++n) {
    if (n) source += "    NEXT\n";
    for (const auto& r : (*lists)[n]) source += "    " + ves::tools::pad_record_line(kind, r) + "\n";
    records += (*lists)[n].size();
  }
  if (kind == PAD_CHUNK_KIND::PLACES && records > size_t(MAP_MAX_PLACES)) __builtin_trap();
  source += "  END\nEND\n";
  std::string error;
  const auto file = ves::tools::write_pad_source(source, nullptr, &error);
  if (!file) __builtin_trap();
  const size_t written = file->size() - 20;
  if (written > bytes.size()) __builtin_trap();
  for (size_t i = 0; i < written; i += PAD_TEXT_SIZE) {
    // The end records' other values are written as 0; every other value is kept.
    const bool end = ves::read_le32s(bytes.data() + i) == PAD_LIST_END;
    if (std::memcmp(file->data() + 20 + i, bytes.data() + i, end ? 4 : PAD_TEXT_SIZE) != 0) __builtin_trap();
  }
}

void source(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  (void)ves::tools::write_pad_source(text, nullptr, &error);
}

ves::tools::ScratchDir* g_dir;
std::vector<uint8_t>* g_screen;
PAD* g_pad;

// The input as the status page's chunk TXT1 of SCRN, drawn as the page
// draws its lists (twice: a second list follows the first).
void page_lists(const uint8_t* data, size_t size) {
  ves::tools::IffWriter w;
  w.begin_form("BOOT").begin_form("SCRN");
  w.chunk("TXT1", Bytes(data, data + size));
  w.chunk("TXT2", Bytes(PAD_TEXT_SIZE, 0xFF));
  w.end_form().end_form();
  g_dir->write("PAD.IFF", w.finish());
  const size_t before = mem_blocks_in_use();
  PAD& pad = *g_pad;
  pad.m_File.iff_open_read("pad.iff");
  pad_enter_form(&pad, ves::make_id("BOOT"));
  pad_enter_form(&pad, ves::make_id("SCRN"));
  pad_find_chunk(&pad, ves::make_id("TXT1"));
  try {
    draw_pad_text_list(&pad, &screen_canvas);
    draw_pad_text_list(&pad, &screen_canvas);
    if (pad.m_File.m_Logical > pad.m_File.m_ChunkStart + 8 + pad.m_File.m_ChunkSize) __builtin_trap();
  } catch (const ves::FATAL_EXIT&) {
  }
  pad.m_File.iff_close();
  if (mem_blocks_in_use() != before) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mem_init();
  init_inflate();
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  g_dir = new ves::tools::ScratchDir(true);
  g_screen = new std::vector<uint8_t>(size_t(FRAME_PIXELS));
  screen_bitmap = GFX_BITMAP{g_screen->data(), SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  g_pad = new PAD;
  init_pad(g_pad);
  const Bytes font = ves::tools::write_font(3, {ves::tools::FontGlyph{2, {1, 1, 1, 1, 1, 1}}});
  for (TEXT_FONT*& f : g_pad->m_pFont) {
    auto* bytes = static_cast<uint8_t*>(mem_alloc(font.size()));
    std::memcpy(bytes, font.data(), font.size());
    f = make_text_font(FONT_DATA{bytes, uint32_t(font.size())});
  }
  uint8_t palette[768];
  for (int i = 0; i < 768; ++i) palette[i] = uint8_t((i * 7) & 63);
  build_pad_colour_maps(g_pad, palette);
  ves::catch_fatal_exits(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 4) {
    case 0:
      records(PAD_CHUNK_KIND::TEXTS, data + 1, size - 1);
      break;
    case 1:
      records(PAD_CHUNK_KIND::PLACES, data + 1, size - 1);
      break;
    case 2:
      source(data + 1, size - 1);
      break;
    default:
      page_lists(data + 1, size - 1);
  }
  return 0;
}
