// The readers of booth.iff's record chunks and booth texts on arbitrary
// bytes. The first byte chooses the reader: a record list of each kind
// (checked as the game checks it; an accepted list goes through the source
// form and back to the same records), the 24 strings of STD_ TXT1, a text
// with its escapes expanded (the news counters taken from the input), or a
// panel's labels, hotspots and buttons read from a booth file by the game's
// readers, which either fill the tables within their bounds or end through
// the file object's exit (caught here) without a heap block left behind.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/display.h"
#include "engine/data/byte_order.h"
#include "engine/data/fatal_exit_hook.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "game/booth/booth_text.h"
#include "game/booth/panel/panel_records.h"
#include "game/universe/universe.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/game/booth_writer.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/containers/iff_writer.h"

namespace {

using ves::tools::BOOTH_CHUNK_KIND;

constexpr BOOTH_CHUNK_KIND KINDS[] = {BOOTH_CHUNK_KIND::LABELS, BOOTH_CHUNK_KIND::HOTSPOTS, BOOTH_CHUNK_KIND::BUTTONS,
                                      BOOTH_CHUNK_KIND::MENU, BOOTH_CHUNK_KIND::CELLS};

void records(BOOTH_CHUNK_KIND kind, const uint8_t* data, size_t size) {
  // The list as the game holds it: its own buffer, exactly its size.
  std::vector<uint8_t> bytes(data, data + size);
  const BOOTH_RECORDS game_kind = ves::tools::booth_game_records(kind);
  const int32_t count = check_booth_records(game_kind, bytes.data(), bytes.size(), nullptr);
  if (count < 0) return;
  const size_t record = booth_record_size(game_kind);
  if (size_t(count) * record > bytes.size()) __builtin_trap();
  if (game_kind == BOOTH_RECORDS::HOTSPOTS && count > BOOTH_MAX_HOTSPOTS) __builtin_trap();
  if (game_kind == BOOTH_RECORDS::BUTTONS && count > BOOTH_MAX_BUTTONS) __builtin_trap();
  std::string source = "FORM TEST\n  DATA " + std::string(ves::tools::booth_kind_word(kind)) + "\n";
  std::vector<ves::tools::BoothRecord> read;
  for (int32_t i = 0; i < count; ++i) {
    ves::tools::BoothRecord r{};
    for (size_t f = 0; f < record / 4; ++f) r[f] = ves::read_le32s(bytes.data() + size_t(i) * record + 4 * f);
    if (game_kind == BOOTH_RECORDS::LABELS && !panel_label_problem(read_panel_label(bytes.data() + i * record)).empty())
      __builtin_trap();
    read.push_back(r);
    source += "    " + ves::tools::booth_record_line(kind, r) + "\n";
  }
  source += "  END\nEND\n";
  const auto back = ves::tools::parse_booth_source(source, nullptr);
  if (!back || back->children.size() != 1 || back->children[0].records != read) __builtin_trap();
}

void strings(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  char out[BOOTH_STRING_COUNT][BOOTH_STRING_SIZE];
  parse_booth_strings(bytes.data(), bytes.size(), out);
  for (const auto& s : out)
    if (std::memchr(s, 0, BOOTH_STRING_SIZE) == nullptr) __builtin_trap();
}

void escapes(const uint8_t* data, size_t size) {
  static const std::unique_ptr<BOOTH_TERMINAL> booth = std::make_unique<BOOTH_TERMINAL>();
  if (size < 8) return;
  NPLA = ves::read_le32s(data);
  NREP = ves::read_le32s(data + 4);
  const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
  char out[BOOTH_TEXT_BUFFER_SIZE];
  const int32_t n = expand_booth_escapes(booth.get(), text.c_str(), out, BOOTH_TEXT_BUFFER_SIZE);
  if (n < 0 || n >= BOOTH_TEXT_BUFFER_SIZE || out[n] != 0 || std::strlen(out) != size_t(n)) __builtin_trap();
}

ves::tools::ScratchDir* g_dir;
std::vector<uint8_t>* g_screen;
BOOTH_TERMINAL* g_booth;

// The input split in three at the lengths its first two bytes give: the
// labels, hotspots and buttons of a COMM form.
void panel_file(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const size_t a = std::min<size_t>(data[0] * 4u, size - 2), b = std::min<size_t>(data[1] * 4u, size - 2 - a);
  const uint8_t* p = data + 2;
  ves::tools::IffWriter w;
  w.begin_form("BOOT").begin_form("COMM");
  w.chunk("TXT1", ves::tools::Bytes(p, p + a));
  w.chunk("HOT1", ves::tools::Bytes(p + a, p + a + b));
  w.chunk("BUT1", ves::tools::Bytes(p + a + b, data + size));
  w.end_form().end_form();
  g_dir->write("BOOTH.IFF", w.finish());
  const size_t before = mem_blocks_in_use();
  BOOTH_TERMINAL& booth = *g_booth;
  booth.m_BoothFile.iff_open_read("booth.iff");
  enter_booth_form(&booth, ves::make_id("BOOT"));
  enter_booth_form(&booth, ves::make_id("COMM"));
  const struct {
    IFF_ID id;
    void (*read)(BOOTH_TERMINAL*);
  } readers[] = {{ves::make_id("TXT1"), draw_panel_labels},
                 {ves::make_id("HOT1"), read_panel_hotspots},
                 {ves::make_id("BUT1"), read_panel_buttons}};
  for (const auto& r : readers) {
    find_booth_chunk(&booth, r.id);
    try {
      r.read(&booth);
    } catch (const ves::FATAL_EXIT&) {
    }
  }
  if (booth.m_nHotspots < 0 || booth.m_nHotspots > BOOTH_MAX_HOTSPOTS) __builtin_trap();
  if (booth.m_nButtons < 0 || booth.m_nButtons > BOOTH_MAX_BUTTONS) __builtin_trap();
  booth.m_BoothFile.iff_close();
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
  // Fonts in every slot the labels may name, and the colour maps.
  g_booth = new BOOTH_TERMINAL;
  const ves::tools::Bytes font = ves::tools::write_font(3, {ves::tools::FontGlyph{2, {1, 1, 1, 1, 1, 1}}});
  for (int32_t slot : {FONT_FT30, FONT_FT14, FONT_FT12, FONT_FT11, FONT_FT10}) {
    auto* bytes = static_cast<uint8_t*>(mem_alloc(font.size()));
    std::memcpy(bytes, font.data(), font.size());
    g_booth->m_pTextFonts[slot] = make_text_font(FONT_DATA{bytes, uint32_t(font.size())});
  }
  build_booth_colour_maps(g_booth);
  ves::catch_fatal_exits(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0] % 8;
  if (choice < 5)
    records(KINDS[choice], data + 1, size - 1);
  else if (choice == 5)
    strings(data + 1, size - 1);
  else if (choice == 6)
    escapes(data + 1, size - 1);
  else
    panel_file(data + 1, size - 1);
  return 0;
}
