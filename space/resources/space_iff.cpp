// The flight's space.iff: the standard shapes and sounds, the fonts, the
// strategy programs, the launch animation and the text lists.
#include <algorithm>

#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/core/vblank.h"
#include "engine/data/byte_order.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/flow/chunk_loads.h"
#include "space/ai/strategy_check.h"
#include "space/resources/resource_chunks.h"
#include "space/resources/space_resources.h"
#include "space/world/space_world.h"

// load_space_std fills this bank with a buffer it owns, and free_space_std releases the buffer and
// empties the bank.
SOUND_BANK space_sounds;

namespace {

constexpr IFF_ID ID_STD_ = ves::make_id("STD_");
constexpr IFF_ID ID_FONT = ves::make_id("FONT");
constexpr IFF_ID ID_MAN_ = ves::make_id("MAN_");
constexpr IFF_ID ID_TAKE = ves::make_id("TAKE");
constexpr IFF_ID ID_SHP1 = ves::make_id("SHP1");
constexpr IFF_ID ID_SMP1 = ves::make_id("SMP1");
constexpr IFF_ID ID_SMP2 = ves::make_id("SMP2");
constexpr IFF_ID FONT_IDS[2] = {ves::make_id("FNT1"), ves::make_id("FNT2")};
constexpr int32_t LAUNCH_FRAMES = 92;
constexpr int32_t LAUNCH_FRAME_VBLANKS = 5;
constexpr int32_t TEXT_LIST_LIMIT = 255;  // characters of a text

// The current chunk, inflated when packed, as a shape set (raw data entries
// such as shade tables kept).
SHAPE_FILE* load_shape_chunk(IFF_FILE* file) {
  // The inflated bytes are a temporary buffer, freed as soon as the set is built. The returned set
  // belongs to the caller, who releases it with mem_free.
  uint32_t size = 0;
  void* bytes = ves::load_inflated_chunk(file, &size);
  SHAPE_FILE* set = shape_set_require(static_cast<const uint8_t*>(bytes), size, file->m_Path,
                                      iff_id_text(file->m_ChunkId).text, SHAPE_SET_CHECK::KEEP_DATA);
  mem_free(bytes);
  return set;
}

[[noreturn]] void bad_text_list(IFF_FILE* file, const char* what, int value) {
  iff_fatal("Bad text list in %s: %s %d\n", file->m_Path, what, value);
}

}  // namespace

void enter_space_form(SPACE_WORLD* world, IFF_ID id) {
  // The search starts at the beginning of the current form, so forms can be entered in any order.
  // Each loader here pairs this call with iff_leave_form, without which the next form would be
  // searched for inside this one.
  if (!world->m_SpaceFile.iff_find_form(id, iff_form_from_start())) fatal_error("SPACE IFF - form %s", iff_id_text(id).text);
}

void find_space_chunk(SPACE_WORLD* world, IFF_ID id) {
  if (!world->m_SpaceFile.iff_find_chunk(id, iff_chunk_from_start()))
    fatal_error("SPACE IFF - chunk %s", iff_id_text(id).text);
}

int32_t engine_largest_free_block() {
  int32_t largest = 0;
  for (const MEM_HEAP_SLOT& slot : mem_heap_table)
    if (slot.heap) largest = std::max(largest, mem_heap_largest_free(slot.heap));
  return largest;
}

void load_space_std(SPACE_WORLD* world) {
  IFF_FILE* file = &world->m_SpaceFile;
  enter_space_form(world, ID_STD_);
  find_space_chunk(world, ID_SHP1);
  space_shapes = load_shape_chunk(file);
  // The shapes are already loaded here, so the block measured is what remains for the sounds.
  // Exactly LARGE_SOUNDS_FREE_BLOCK bytes is enough for SMP2.
  find_space_chunk(world, engine_largest_free_block() >= LARGE_SOUNDS_FREE_BLOCK ? ID_SMP2 : ID_SMP1);
  uint32_t size = 0;
  space_sounds.m_pData = static_cast<const uint8_t*>(ves::load_inflated_chunk(file, &size));
  space_sounds.m_Size = size;
  file->iff_leave_form();
}

void free_space_std(SPACE_WORLD*) {
  // A voice still playing could read samples from the bank, so the voices stop before its buffer
  // is freed.
  stop_all_voices();
  mem_free(space_shapes);
  space_shapes = nullptr;
  mem_free(const_cast<uint8_t*>(space_sounds.m_pData));
  space_sounds = {};
}

void load_space_fonts(SPACE_WORLD* world) {
  IFF_FILE* file = &world->m_SpaceFile;
  enter_space_form(world, ID_FONT);
  for (int i = 0; i < 2; ++i) {
    find_space_chunk(world, FONT_IDS[i]);
    uint32_t size = 0;
    auto* bytes = static_cast<uint8_t*>(ves::load_lz_chunk(file, &size));
    TEXT_FONT* font = make_text_font(FONT_DATA{bytes, size});
    if (!font) iff_fatal("Bad font %s in file: %s\n", iff_id_text(FONT_IDS[i]).text, file->m_Path);
    world->m_pFonts[i] = font;
    // This is a copy of the font's own description, which is why free_space_fonts clears it along
    // with the font pointer.
    world->m_FontChunks[i] = font->m_Font;
  }
  // With the identity map a glyph pixel keeps its own colour. Value 0, the background, is then
  // made transparent so that text can lie over a picture.
  for (int c = 0; c < 256; ++c) world->m_TextColours[c] = uint8_t(c);
  world->m_TextColours[0] = TEXT_TRANSPARENT;
  file->iff_leave_form();
}

void free_space_fonts(SPACE_WORLD* world) {
  for (int i = 0; i < 2; ++i) {
    free_text_font(world->m_pFonts[i]);
    world->m_pFonts[i] = nullptr;
    world->m_FontChunks[i] = {};
  }
}

void load_strategies(SPACE_WORLD* world) {
  IFF_FILE* file = &world->m_SpaceFile;
  // The IDs are kept because the programs are checked after the file has moved past their chunks,
  // and an error must still name the right one.
  IFF_ID ids[STRATEGY_COUNT] = {};
  enter_space_form(world, ID_MAN_);
  // Strategy 0 is looked up by its ID, and the others follow by position from there.
  find_space_chunk(world, iff_number_id(0));
  for (int32_t n = 0; n < STRATEGY_COUNT; ++n) {
    if (n > 0) {
      // Strategy n is the n-th chunk of the form, whatever its ID.
      const int64_t next = file->chunk_after();
      // The 8-byte chunk header must fit inside both the form and the file. With an end at 1000, a
      // header at 992 is accepted and one at 993 is refused.
      if (next < 0 || next + 8 > std::min(file->level_end(), file->m_Size))
        fatal_error("SPACE IFF - chunk %s", iff_id_text(iff_number_id(uint32_t(n))).text);
      file->read_header(next);
    }
    const IFF_ID id = file->m_ChunkId;
    ids[n] = id;
    // A nested form holds chunks rather than instructions, so it must not be taken for a program.
    if (id == ID_FORM) ves::bad_resource_chunk(file, id, "a form among the strategies");
    // Instructions are read whole: the interpreter never meets half of one.
    if (file->m_ChunkSize < 8 || file->m_ChunkSize % 8 != 0) ves::bad_resource_chunk(file, id, "not whole instructions");
    auto* bytes = static_cast<const uint8_t*>(file->iff_load_chunk());
    // The size was checked above, so nothing is left over: 24 bytes give 3 instructions, while 20
    // bytes have already been refused.
    const int32_t count = file->m_ChunkSize / 8;
    auto* program = static_cast<STRATEGY_INSTRUCTION*>(mem_alloc(sizeof(STRATEGY_INSTRUCTION) * size_t(count)));
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* at = bytes + 8 * i;
      // Each field is decoded from little-endian bytes into an array of its own, so the result
      // does not depend on the machine's byte order and the file buffer can be freed.
      program[i] = {int16_t(ves::read_le16(at)), int16_t(ves::read_le16(at + 2)), int16_t(ves::read_le16(at + 4)),
                    int16_t(ves::read_le16(at + 6))};
    }
    mem_free(const_cast<uint8_t*>(bytes));
    world->m_Strategies[n] = program;
    world->m_StrategyLengths[n] = count;
  }
  // A program that would send the scheduler past a table is refused here,
  // naming its chunk and stage.
  for (int32_t n = 0; n < STRATEGY_COUNT; ++n) {
    // The check needs the lengths of the whole set of strategies, so it runs in a second pass once
    // the length table is complete.
    int32_t stage = 0;
    const STRATEGY_FAULT fault =
        strategy_program_fault(world->m_Strategies[n], world->m_StrategyLengths[n], world->m_StrategyLengths, &stage);
    if (fault != STRATEGY_FAULT::NONE)
      iff_fatal("Bad chunk %s in %s: stage %d: %s\n", iff_id_text(ids[n]).text, file->m_Path, stage,
                strategy_fault_text(fault));
  }
  file->iff_leave_form();
}

void free_strategies(SPACE_WORLD* world) {
  for (int32_t n = 0; n < STRATEGY_COUNT; ++n) {
    mem_free(const_cast<STRATEGY_INSTRUCTION*>(world->m_Strategies[n]));
    world->m_Strategies[n] = nullptr;
    world->m_StrategyLengths[n] = 0;
  }
}

// Needs the space file open at the level that holds the TAKE form. The loop reads no input, so the
// animation runs its full 92 x 5 = 460 vertical blanks.
void play_launch_animation(SPACE_WORLD* world) {
  IFF_FILE* file = &world->m_SpaceFile;
  enter_space_form(world, ID_TAKE);
  find_space_chunk(world, ID_SHP1);
  SHAPE_FILE* frames = load_shape_chunk(file);
  for (int32_t n = 1; n <= LAUNCH_FRAMES; ++n) {
    draw_shape(&screen_canvas, frames, n, 0, 0);
    present_whole_frame();
    wait_vblanks(LAUNCH_FRAME_VBLANKS);
  }
  // The space shapes may not be loaded, in which case the palette is left as it is.
  if (space_shapes) set_palette_from_shape(space_shapes, 0);
  mem_free(frames);
  file->iff_leave_form();
}

// Returns at once: without a pending key it gives 0 instead of waiting for one.
int32_t read_key_char() { return any_key_pending() ? take_key_char() : 0; }

uint8_t read_space_byte(SPACE_WORLD* world) { return world->m_SpaceFile.iff_read_u8(); }

// The caller must already have placed the file at the first entry. Bytes past the end read as 0,
// so a list cut short ends as an empty text instead of looping on.
void draw_text_list(SPACE_WORLD* world) {
  IFF_FILE* file = &world->m_SpaceFile;
  for (;;) {
    const int16_t x = int16_t(file->iff_read_u16());
    const int16_t y = int16_t(file->iff_read_u16());
    const uint8_t font = read_space_byte(world);
    const uint8_t colour = read_space_byte(world);
    const uint8_t align = read_space_byte(world);
    char text[TEXT_LIST_LIMIT + 1];
    int32_t length = 0;
    for (;;) {
      const uint8_t c = read_space_byte(world);
      if (c == 0) break;
      // The test comes before the store, so 255 characters fill indexes 0 to 254 and the NUL takes
      // index 255. A 256th character ends the program.
      if (length == TEXT_LIST_LIMIT) bad_text_list(file, "text longer than", TEXT_LIST_LIMIT);
      text[length++] = char(c);
    }
    text[length] = 0;
    // The closing entry still carries its position, font, colour and alignment bytes. Returning
    // before the checks below lets those hold any value.
    if (length == 0) return;
    if (font > 1 || !world->m_pFonts[font]) bad_text_list(file, "font", font);
    if (align > ALIGN_RIGHT) bad_text_list(file, "alignment", align);
    uint8_t solid[256];
    const uint8_t* map = world->m_TextColours;
    if (colour != 0) {
      // Every glyph value maps to the one colour, then value 0 is set back to transparent, or the
      // text would stand in a solid block.
      std::fill(std::begin(solid), std::end(solid), colour);
      solid[0] = TEXT_TRANSPARENT;
      map = solid;
    }
    draw_text(&screen_canvas, x, y, world->m_pFonts[font], text, map, align);
  }
}
