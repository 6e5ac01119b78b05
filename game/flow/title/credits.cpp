/*
 * Plays a list of pages coded as 16-bit words. show_credits blackens the palette and loads the
 * checked data, then play_credits_script decodes one page at a time for show_page, which draws it,
 * fades it in, holds it and fades it out. The fades and the hold poll the keys and return 1 on a
 * press, and that 1 is passed up to end the walk. Fades start from the display palette as it
 * stands, so each page needs it black at its start, which the fade-out before it provides.
 */
#include "game/flow/title/credits.h"

#include <cstring>
#include <string>

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/core/settings.h"
#include "engine/core/vblank.h"
#include "engine/data/iff_file.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/input/input.h"
#include "engine/memory/memory.h"
#include "engine/sound/game_clock.h"
#include "game/flow/chunk_loads.h"

// clang-format off
const uint16_t credits_script[CREDITS_SCRIPT_SIZE] = {
    3, 1, 0,
    // Picture pages: picture, caption, second line.
    1, 4, 1, 2,
    1, 5, 3, 4,
    1, 14, 5, 6,
    1, 9, 7, 8,
    1, 7, 9, 10,
    1, 10, 11, 12,
    1, 8, 13, 14,
    1, 11, 15, 16,
    1, 12, 17, 18,
    1, 3, 19, 20,
    1, 2, 21, 22,
    1, 13, 23, 24,
    1, 6, 25, 26,
    1, 15, 27, 28,
    3, 6, 31, 217, 32, 33, 34, 35,
    2, 2, 38, 39,
    2, 2, 40, 41,
    2, 2, 42, 43,
    2, 2, 29, 30,
    2, 2, 44, 45,
    2, 2, 46, 47,
    2, 2, 48, 49,
    2, 2, 50, 51,
    2, 2, 36, 37,
    3, 4, 52, 217, 53, 54,
    3, 8, 55, 217, 56, 57, 58, 59, 60, 61,
    3, 5, 62, 63, 217, 64, 65,
    3, 6, 66, 217, 67, 68, 70, 69,
    3, 1, 71,
    4, 8, 72, 73, 74, 75, 76, 77, 78, 79,
    4, 8, 80, 81, 82, 83, 84, 85, 86, 87,
    4, 8, 88, 217, 89, 90, 91, 92, 93, 94,
    4, 10, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104,
    4, 10, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114,
    4, 10, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124,
    4, 14, 125, 126, 127, 128, 129, 130, 131, 132, 133, 217, 134, 135, 136, 137,
    4, 12, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
    4, 12, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161,
    4, 12, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173,
    4, 12, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185,
    4, 12, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197,
    4, 10, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207,
    4, 9, 208, 209, 210, 211, 212, 213, 214, 215, 216,
    5,
    4, 6, 219, 220, 221, 222, 223, 224,
    // Two words that are no command.
    225, 226,
    CREDITS_END,
};
// clang-format on

namespace {

constexpr const char* CREDITS_FILE = "credits.iff";
constexpr IFF_ID ID_CRED = ves::make_id("CRED");
constexpr IFF_ID ID_FNT1 = ves::make_id("FNT1");
constexpr IFF_ID ID_FNT2 = ves::make_id("FNT2");
constexpr IFF_ID ID_PICS = ves::make_id("PICS");
constexpr IFF_ID ID_CRAP = ves::make_id("CRAP");

// PICS entries.
constexpr int32_t PAGE_PALETTE = 0;
constexpr int32_t COLOUR_MAP_ENTRY = 1;
// The script's picture pages use each of entries 2 to 15 once. load_pictures checks just this
// range and the closing picture, so a script with another picture number needs the range widened
// too.
constexpr int32_t FIRST_PICTURE = 2, LAST_PICTURE = 15;
constexpr int32_t CLOSING_PALETTE = 16;
constexpr int32_t CLOSING_PICTURE = 17;
constexpr size_t COLOUR_MAP_SIZE = 256;

constexpr int32_t CLOSING_TEXT = 218;

// Page commands.
constexpr uint16_t PICTURE_PAGE = 1, CENTRED_LIST = 2, INSET_LIST = 3, WIDE_LIST = 4, CLOSING_PAGE = 5;

// Screen places: draw points of the pictures, the texts' x and tops, and the
// lists' line step.
constexpr int32_t PICTURE_X = 239, PICTURE_Y = 60;
constexpr int32_t CAPTION_A_Y = 270, CAPTION_B_Y = 300;
constexpr int32_t CLOSING_PICTURE_X = 289, CLOSING_PICTURE_Y = 200;
constexpr int32_t CLOSING_TEXT_Y = 465;
constexpr int32_t CENTRE_X = SCREEN_WIDTH / 2;
constexpr int32_t INSET_LIST_X = 120, WIDE_LIST_X = 80;
constexpr int32_t LINE_STEP = 30;

// Holds in timer ticks.
constexpr int32_t PICTURE_HOLD = 180, CENTRED_HOLD = 120, LIST_HOLD = 85;

// The keys that end the credits: 1-82 but the Shift keys.
constexpr int32_t FIRST_STOP_KEY = 1, LAST_STOP_KEY = 82;
constexpr int32_t SCAN_LEFT_SHIFT = 42, SCAN_RIGHT_SHIFT = 54;

void present_screen() { present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1); }

[[noreturn]] void bad_chunk(IFF_ID id, const std::string& problem) {
  fatal_error("Bad chunk %s in %s: %s", iff_id_text(id).text, CREDITS_FILE, problem.c_str());
}

void find_chunk(IFF_FILE* file, IFF_ID id) {
  // The search starts over each time, so the chunks may stand in any order in the form.
  if (!file->iff_find_chunk(id, iff_chunk_from_start()))
    fatal_error("ID_%s not found in %s\n", iff_id_text(id).text, CREDITS_FILE);
}

TEXT_FONT* load_font(IFF_FILE* file, IFF_ID id) {
  find_chunk(file, id);
  uint32_t size = 0;
  void* bytes = ves::load_inflated_chunk(file, &size);
  TEXT_FONT* font = make_text_font(FONT_DATA{static_cast<uint8_t*>(bytes), size});
  if (font == nullptr) bad_chunk(id, "not a font");
  return font;
}

// The pictures, with a colour map kept as entry 1; checked for every entry
// the pages use, so that nothing is drawn from outside the set.
SHAPE_FILE* load_pictures(IFF_FILE* file) {
  find_chunk(file, ID_PICS);
  uint32_t size = 0;
  auto* bytes = static_cast<uint8_t*>(ves::load_inflated_chunk(file, &size));
  // The block must hold more than the file's bytes: the data goes in behind a prefix of
  // SHAPE_SET_PREFIX_SIZE, and shape_set_build then works on this block. The inflated copy is no
  // longer needed after that.
  auto* memory = static_cast<uint8_t*>(mem_alloc(shape_set_memory_size(bytes, size)));
  std::memcpy(memory + SHAPE_SET_PREFIX_SIZE, bytes, size);
  mem_free(bytes);
  std::string problem;
  SHAPE_FILE* set = shape_set_build(memory, size, &problem, SHAPE_SET_CHECK::KEEP_DATA);
  if (set == nullptr) bad_chunk(ID_PICS, problem);
  for (int32_t n : {PAGE_PALETTE, CLOSING_PALETTE})
    if (shape_palette(set, n) == nullptr) bad_chunk(ID_PICS, "no palette at entry " + std::to_string(n));
  const uint8_t* map = shape_data(set, COLOUR_MAP_ENTRY);
  // Entry 1 has no shape header to check, so the test is on the bytes left from its start to the
  // end of the set. A map at offset 1000 needs a set of at least 1256 bytes; with fewer, the copy
  // in load_credits_data would read past the end.
  if (map == nullptr || shape_set_size(set) - size_t(map - shape_bytes(set)) < COLOUR_MAP_SIZE)
    bad_chunk(ID_PICS, "no 256-byte colour map at entry 1");
  auto require_picture = [set](int32_t n) {
    if (!shape_entry_is_shape(shape_bytes(set), shape_set_size(set), n))
      bad_chunk(ID_PICS, "no picture at entry " + std::to_string(n));
  };
  for (int32_t n = FIRST_PICTURE; n <= LAST_PICTURE; ++n) require_picture(n);
  require_picture(CLOSING_PICTURE);
  return set;
}

OFFSET_TEXT_TABLE* load_texts(IFF_FILE* file) {
  find_chunk(file, ID_CRAP);
  OFFSET_TEXT_TABLE* texts = load_text_table(file);
  const uint32_t count = text_table_count(texts);
  // Text numbers start at 0, so 227 texts reach number 226. A lookup past the count would give an
  // empty text without any error, which is why a short table is refused here.
  if (count < uint32_t(CREDITS_TEXT_COUNT))
    bad_chunk(ID_CRAP, std::to_string(count) + " texts, fewer than " + std::to_string(CREDITS_TEXT_COUNT));
  return texts;
}

// One page as the script gives it.
struct CREDITS_PAGE {
  uint16_t m_Command = 0;
  int32_t m_Picture = 0;
  // Points into the script's own words, so these must outlive the page. It stays null for the
  // closing page, which has no operands.
  const uint16_t* m_pTexts = nullptr;
  int32_t m_Lines = 0;
};

const char* text(const CREDITS_DATA& data, int32_t n) { return text_table_entry(data.m_pTexts, n); }

void draw_lines(const CREDITS_DATA& data, const CREDITS_PAGE& page, int32_t x, int32_t align) {
  // Centres the whole block vertically: 10 lines take 300 pixels, and half of the remaining height
  // goes above them. Empty lines count as well, so text 217 moves the others apart.
  const int32_t top = (SCREEN_HEIGHT - LINE_STEP * page.m_Lines) / 2;
  for (int32_t i = 0; i < page.m_Lines; ++i)
    draw_text(&screen_canvas, x, top + LINE_STEP * i, data.m_pFont1, text(data, page.m_pTexts[i]), data.m_ColourMap,
              align);
}

// Draws the page; gives the palette entry it fades in to and its hold.
void draw_page(const CREDITS_DATA& data, const CREDITS_PAGE& page, int32_t* palette, int32_t* hold) {
  // Clears what the last page drew, since a page covers just part of the screen.
  fill_canvas(&screen_canvas, 0);
  *palette = PAGE_PALETTE;
  switch (page.m_Command) {
    case PICTURE_PAGE:
      draw_shape(&screen_canvas, data.m_pPictures, page.m_Picture, PICTURE_X, PICTURE_Y);
      draw_text(&screen_canvas, CENTRE_X, CAPTION_A_Y, data.m_pFont1, text(data, page.m_pTexts[0]), data.m_ColourMap,
                ALIGN_CENTRE);
      draw_text(&screen_canvas, CENTRE_X, CAPTION_B_Y, data.m_pFont1, text(data, page.m_pTexts[1]), data.m_ColourMap,
                ALIGN_CENTRE);
      *hold = PICTURE_HOLD;
      break;
    case CENTRED_LIST:
      draw_lines(data, page, CENTRE_X, ALIGN_CENTRE);
      *hold = CENTRED_HOLD;
      break;
    case INSET_LIST:
      draw_lines(data, page, INSET_LIST_X, ALIGN_LEFT);
      *hold = LIST_HOLD;
      break;
    case WIDE_LIST:
      draw_lines(data, page, WIDE_LIST_X, ALIGN_LEFT);
      *hold = LIST_HOLD;
      break;
    // play_credits_script passes on commands 1 to 5 alone, so what gets here is the closing page.
    // A new command needs a case of its own both there and here.
    default:  // CLOSING_PAGE
      draw_shape(&screen_canvas, data.m_pPictures, CLOSING_PICTURE, CLOSING_PICTURE_X, CLOSING_PICTURE_Y);
      draw_text(&screen_canvas, CENTRE_X, CLOSING_TEXT_Y, data.m_pFont2, text(data, CLOSING_TEXT), data.m_ColourMap,
                ALIGN_CENTRE);
      *palette = CLOSING_PALETTE;
      *hold = LIST_HOLD;
      break;
  }
}

// Draws, presents, fades in, holds and fades out; 1 when a key ended it.
int32_t show_page(const CREDITS_DATA& data, const CREDITS_PAGE& page) {
  int32_t palette = 0, hold = 0;
  draw_page(data, page, &palette, &hold);
  // The page is presented while the palette is still black, so it appears through the fade and not
  // at once.
  present_screen();
  // A key skips the remaining steps, fade-out included, and leaves the palette partly lit;
  // show_credits darkens it at the end.
  if (credits_fade_in(shape_palette(data.m_pPictures, palette))) return 1;
  if (credits_hold(hold)) return 1;
  return credits_fade_out();
}

void set_palette(const uint8_t* palette) {
  for (int32_t i = 0; i < 256; ++i) set_palette_entry(i, palette + 3 * i);
}

}  // namespace

bool credits_key_pressed() {
  for (int32_t scan = FIRST_STOP_KEY; scan <= LAST_STOP_KEY; ++scan) {
    if (scan == SCAN_LEFT_SHIFT || scan == SCAN_RIGHT_SHIFT) continue;
    // Returns at the first key found, so higher scan codes are not tested in this call.
    if (key_pressed(scan, KEY_PLAIN, KEY_EDGE)) return true;
  }
  return false;
}

int32_t credits_fade_in(const uint8_t* target) {
  RGB_PALETTE now;
  // Starts from the palette on display, three bytes per colour. A component already above its
  // target is left alone, so the target is met exactly only from a palette that is nowhere
  // brighter, such as black.
  for (int32_t i = 0; i < 256; ++i) get_palette_entry(i, now + 3 * i);
  for (;;) {
    if (credits_key_pressed()) return 1;
    bool changed = false;
    for (size_t i = 0; i < RGB_PALETTE_SIZE; ++i) {
      // Palettes hold 6-bit values; a higher byte is taken as its low 6 bits.
      if (now[i] < (target[i] & 0x3F)) {
        ++now[i];
        changed = true;
      }
    }
    if (!changed) return 0;
    set_palette(now);
    present_frame_vsync();
  }
}

int32_t credits_fade_out() {
  RGB_PALETTE now;
  for (int32_t i = 0; i < 256; ++i) get_palette_entry(i, now + 3 * i);
  for (;;) {
    if (credits_key_pressed()) return 1;
    bool changed = false;
    for (uint8_t& c : now) {
      if (c > 0) {
        --c;
        changed = true;
      }
    }
    // Ends on the first pass that finds all components at 0, before presenting. A palette that is
    // black already costs no frame, and a component of 63 takes 63 frames.
    if (!changed) return 0;
    set_palette(now);
    present_frame_vsync();
  }
}

int32_t credits_hold(int32_t ticks) {
  const int32_t end = timer_ticks.load() + ticks;
  // Waiting a vblank between polls keeps the loop from spinning, but lets the hold overrun its end
  // by a part of one. With ticks at 0 or below, the keys are not polled at all.
  while (timer_ticks.load() < end) {
    if (credits_key_pressed()) return 1;
    wait_vblanks(1);
  }
  return 0;
}

CREDITS_DATA load_credits_data() {
  IFF_FILE file;
  file.iff_open_read(CREDITS_FILE);
  // The form has to be found first, as the chunk searches below run inside it.
  if (!file.iff_find_form(ID_CRED, iff_form_from_start())) fatal_error("ID_CRED not found in %s\n", CREDITS_FILE);
  CREDITS_DATA data;
  data.m_pFont1 = load_font(&file, ID_FNT1);
  data.m_pFont2 = load_font(&file, ID_FNT2);
  data.m_pPictures = load_pictures(&file);
  data.m_pTexts = load_texts(&file);
  file.iff_close();
  // The map is copied so that its first and last entries can be changed without touching the
  // picture set.
  std::memcpy(data.m_ColourMap, shape_data(data.m_pPictures, COLOUR_MAP_ENTRY), COLOUR_MAP_SIZE);
  data.m_ColourMap[0] = TEXT_TRANSPARENT;
  data.m_ColourMap[COLOUR_MAP_SIZE - 1] = 0;
  return data;
}

// Copies of the struct share the same pointers, so just one of them may be freed. The reset leaves
// this one with null pointers.
void free_credits_data(CREDITS_DATA* data) {
  free_text_font(data->m_pFont1);
  free_text_font(data->m_pFont2);
  mem_free(data->m_pPictures);
  free_text_table(data->m_pTexts);
  *data = CREDITS_DATA{};
}

int32_t play_credits_script(const CREDITS_DATA& data, const uint16_t* words, size_t count) {
  size_t at = 0;
  while (at < count) {
    CREDITS_PAGE page;
    page.m_Command = words[at++];
    switch (page.m_Command) {
      case CREDITS_END:
        return 0;
      case PICTURE_PAGE:
        // at is at most count here, so the subtraction cannot wrap. A page cut short ends the walk
        // with 0, just as the end word does.
        if (count - at < 3) return 0;
        page.m_Picture = words[at];
        page.m_pTexts = words + at + 1;
        at += 3;
        break;
      case CENTRED_LIST:
      case INSET_LIST:
      case WIDE_LIST:
        // The first test guards the second: with at equal to count, count - at - 1 would wrap to a
        // huge number. For the words 2, 2, 38, 39, at stands on the second 2, two more words must
        // follow, and at then moves on by 3.
        if (at >= count || count - at - 1 < words[at]) return 0;
        page.m_Lines = words[at];
        page.m_pTexts = words + at + 1;
        at += 1 + size_t(page.m_Lines);
        break;
      case CLOSING_PAGE:
        break;
      default:
        // Skips one word alone. Operands of an unknown command would thus be read as commands
        // themselves, and one between 1 and 5 would start a page.
        continue;
    }
    if (show_page(data, page)) return 1;
  }
  return 0;
}

void show_credits() {
  // Makes the palette black for the first page, whose fade-in can only raise components.
  fade_palette_out();
  fill_canvas(&screen_canvas, 0);
  change_dir(game_settings.install_path.c_str());
  // credits.iff is opened by its bare name, so the CD path must be current before the load.
  change_dir(game_settings.cd_path.c_str());
  CREDITS_DATA data = load_credits_data();
  // The result is not needed, since the steps below are the same after a key and after the last
  // page.
  play_credits_script(data, credits_script, CREDITS_SCRIPT_SIZE);
  // Also after a key: the palette is left where the fade was until now.
  fade_palette_out();
  free_credits_data(&data);
  change_dir(game_settings.install_path.c_str());
  fill_canvas(&screen_canvas, 0);
}
