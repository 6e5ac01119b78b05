/*
 * Turns the booth's record chunks into structs and back, and decides whether a list's bytes may be
 * used at all. One field list per record type drives both its reader and its writer, so the two
 * share order and width. The checker walks the raw bytes with the stride of the kind and returns a
 * count, and the loaders then read that many records at the same stride. It has to run before the
 * record readers, which are given no size to check against.
 */
#include "game/booth/panel/panel_records.h"

#include <algorithm>

#include "engine/core/display.h"
#include "engine/data/byte_order.h"
#include "game/state/record_fields.h"

namespace {

// The loaders step through a chunk by these constants, so a field added to a list without raising
// its size would shift the later records; the build stops instead.
static_assert(ves::record_size<PANEL_LABEL>(panel_label_fields) == PANEL_LABEL_SIZE);
static_assert(ves::record_size<BOOTH_HOTSPOT>(hotspot_record_fields) == HOTSPOT_RECORD_SIZE);
static_assert(ves::record_size<BOOTH_BUTTON>(button_record_fields) == BUTTON_RECORD_SIZE);
static_assert(ves::record_size<MENU_ENTRY>(menu_entry_fields) == MENU_ENTRY_SIZE);
static_assert(ves::record_size<BBS_CELL>(bbs_cell_fields) == BBS_CELL_SIZE);

template <class RECORD, class LIST>
RECORD read_one(const uint8_t* in, LIST list) {
  // Members the field list does not name, such as a hotspot's link, keep this initial value, so a
  // reader that needs another sets it afterwards.
  RECORD r{};
  ves::read_record(in, r, list);
  return r;
}

struct LIST_RULE {
  const char* name;
  int32_t limit;  // records before the terminator; the exact count when not terminated
  bool terminated;
};

LIST_RULE list_rule(BOOTH_RECORDS kind) {
  switch (kind) {
    case BOOTH_RECORDS::LABELS:
      // Labels are drawn as they are read and fill no table, so only the chunk's end bounds them.
      return {"label", INT32_MAX, true};
    case BOOTH_RECORDS::HOTSPOTS:
      return {"hotspot", BOOTH_MAX_HOTSPOTS, true};
    case BOOTH_RECORDS::BUTTONS:
      return {"button", BOOTH_MAX_BUTTONS, true};
    case BOOTH_RECORDS::MENU_ENTRIES:
      return {"menu entry", BOOTH_MAX_MENU_ENTRIES, true};
    case BOOTH_RECORDS::BBS_CELLS:
      break;
  }
  return {"cell", BBS_CELL_COUNT, false};
}

// A menu page needs an entry, centres on the screen (the entry's box spans
// 40 pixels either side of them), ids the booth handles (0-14) and links to
// entries of the page.
std::string menu_entries_problem(const uint8_t* bytes, int32_t n) {
  if (n == 0) return "no menu entries";
  for (int32_t i = 0; i < n; ++i) {
    const MENU_ENTRY e = read_one<MENU_ENTRY>(bytes + size_t(i) * MENU_ENTRY_SIZE, menu_entry_fields);
    if (e.m_X < 0 || e.m_X >= SCREEN_WIDTH || e.m_Y < 0 || e.m_Y >= SCREEN_HEIGHT)
      return "menu entry " + std::to_string(i) + ": centre (" + std::to_string(e.m_X) + ", " + std::to_string(e.m_Y) +
             ") off the 640x480 screen";
    if (e.m_Id < 0 || e.m_Id >= MENU_ID_COUNT) return "menu entry " + std::to_string(i) + ": id " + std::to_string(e.m_Id);
    // The link indexes this same page: of 4 entries, 3 passes and 4 is refused.
    if (e.m_Link >= n)
      return "menu entry " + std::to_string(i) + ": link " + std::to_string(e.m_Link) + " of " + std::to_string(n) +
             " entries";
  }
  return "";
}

}  // namespace

PANEL_LABEL read_panel_label(const uint8_t* in) { return read_one<PANEL_LABEL>(in, panel_label_fields); }
BOOTH_HOTSPOT read_hotspot_record(const uint8_t* in) {
  BOOTH_HOTSPOT h = read_one<BOOTH_HOTSPOT>(in, hotspot_record_fields);
  // The record stores no link, and 0 would name the first entry.
  h.m_Link = -1;
  return h;
}
BOOTH_BUTTON read_button_record(const uint8_t* in) {
  BOOTH_BUTTON b = read_one<BOOTH_BUTTON>(in, button_record_fields);
  b.m_Current = b.m_Shown = b.m_First;
  return b;
}
MENU_ENTRY read_menu_entry(const uint8_t* in) { return read_one<MENU_ENTRY>(in, menu_entry_fields); }
BBS_CELL read_bbs_cell(const uint8_t* in) { return read_one<BBS_CELL>(in, bbs_cell_fields); }
void write_panel_label(const PANEL_LABEL& r, uint8_t* out) { ves::write_record(r, panel_label_fields, out); }
void write_hotspot_record(const BOOTH_HOTSPOT& r, uint8_t* out) { ves::write_record(r, hotspot_record_fields, out); }
void write_button_record(const BOOTH_BUTTON& r, uint8_t* out) { ves::write_record(r, button_record_fields, out); }
void write_menu_entry(const MENU_ENTRY& r, uint8_t* out) { ves::write_record(r, menu_entry_fields, out); }
void write_bbs_cell(const BBS_CELL& r, uint8_t* out) { ves::write_record(r, bbs_cell_fields, out); }

size_t booth_record_size(BOOTH_RECORDS kind) {
  switch (kind) {
    case BOOTH_RECORDS::LABELS:
      return PANEL_LABEL_SIZE;
    case BOOTH_RECORDS::HOTSPOTS:
      return HOTSPOT_RECORD_SIZE;
    case BOOTH_RECORDS::BUTTONS:
      return BUTTON_RECORD_SIZE;
    case BOOTH_RECORDS::MENU_ENTRIES:
      return MENU_ENTRY_SIZE;
    case BOOTH_RECORDS::BBS_CELLS:
      break;
  }
  return BBS_CELL_SIZE;
}

// draw_panel_labels indexes the booth's font and colour map tables directly with these two values,
// so both are bounded here first.
std::string panel_label_problem(const PANEL_LABEL& label) {
  if (label.m_Font < 0 || label.m_Font >= BOOTH_TEXT_FONT_SLOTS || label.m_Font == BOOTH_EMPTY_FONT_SLOT)
    return "font slot " + std::to_string(label.m_Font);
  if (label.m_Map < 0 || label.m_Map >= BOOTH_COLOUR_MAP_COUNT) return "colour map " + std::to_string(label.m_Map);
  return "";
}

int32_t check_booth_records(BOOTH_RECORDS kind, const uint8_t* bytes, size_t size, std::string* problem) {
  const LIST_RULE rule = list_rule(kind);
  const size_t record = booth_record_size(kind);
  auto refuse = [&](const std::string& why) {
    if (problem) *problem = why;
    return -1;
  };
  int32_t n = 0;
  for (size_t at = 0;; at += record, ++n) {
    // Cells are counted, not terminated. Testing the count before the size lets a chunk of exactly
    // 9 * 16 = 144 bytes pass.
    if (!rule.terminated && n == rule.limit) return n;
    // The terminator needs only its first value.
    if (rule.terminated && size - std::min(at, size) >= 4 && ves::read_le32s(bytes + at) == BOOTH_LIST_END) {
      // Links can be judged only against the final count, so menu entries are checked once the
      // terminator is found.
      if (kind == BOOTH_RECORDS::MENU_ENTRIES) {
        const std::string why = menu_entries_problem(bytes, n);
        if (!why.empty()) return refuse(why);
      }
      return n;
    }
    // A partial record is refused before the label check below reads all 24 bytes.
    if (size - std::min(at, size) < record) {
      if (!rule.terminated) return refuse(std::to_string(n) + " of " + std::to_string(rule.limit) + " cells");
      return refuse("no end of the " + std::string(rule.name) + " list inside the chunk");
    }
    // The terminator is looked for first, so six menu entries followed by -1 pass and a seventh
    // record is refused.
    if (n == rule.limit)
      return refuse("more than " + std::to_string(rule.limit) + " " + rule.name + " records");
    if (kind == BOOTH_RECORDS::LABELS) {
      const std::string why = panel_label_problem(read_panel_label(bytes + at));
      if (!why.empty()) return refuse("label " + std::to_string(n) + ": " + why);
    }
  }
}

void parse_booth_strings(const uint8_t* bytes, size_t size, char (*out)[BOOTH_STRING_SIZE]) {
  size_t at = 0;
  for (int32_t k = 0; k < BOOTH_STRING_COUNT; ++k) {
    size_t n = 0;
    while (at < size && bytes[at] != 0) {
      // A longer string is cut to its slot and the rest skipped, so that the
      // next string starts after its NUL.
      if (n + 1 < size_t(BOOTH_STRING_SIZE)) out[k][n++] = char(bytes[at]);
      ++at;
    }
    // n is at most BOOTH_STRING_SIZE - 1, which leaves room for the NUL. With a 20-byte slot, a
    // string of 25 characters keeps 19.
    out[k][n] = 0;
    if (at < size) ++at;  // its NUL
  }
}

