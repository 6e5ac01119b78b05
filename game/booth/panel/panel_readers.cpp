// The panel record readers of the booth file: each reads the rest of its
// chunk from the file's position and checks it before use.
#include <algorithm>

#include "engine/core/display.h"
#include "engine/gfx/text/text.h"
#include "engine/memory/memory.h"
#include "game/booth/booth_menu.h"
#include "game/booth/panel/panel_records.h"

uint8_t* load_rest_of_chunk(IFF_FILE* file, size_t* size) {
  const int64_t data_end = file->m_ChunkSize < 0 ? 0 : file->m_ChunkStart + 8 + file->m_ChunkSize;
  const int64_t end = std::min(data_end, file->m_Size);
  const int64_t n = std::max<int64_t>(end - file->m_Logical, 0);
  auto* bytes = static_cast<uint8_t*>(file->iff_chunk_memory(size_t(std::max<int64_t>(n, 1))));
  // The file object refuses a read of no bytes.
  *size = n > 0 ? size_t(file->iff_read(bytes, int32_t(n))) : 0;
  return bytes;
}

namespace {

[[noreturn]] void records_fatal(const IFF_FILE& file, const std::string& problem) {
  iff_fatal("Bad booth records %s in file: %s (%s)\n", iff_id_text(file.m_ChunkId).text, file.m_Path,
            problem.c_str());
}

// The rest of the current chunk, checked as a list of the kind; a bad list
// ends the program naming the file and the chunk. The memory is the
// caller's to free.
uint8_t* load_records(IFF_FILE* file, BOOTH_RECORDS kind, int32_t* count) {
  size_t size = 0;
  uint8_t* bytes = load_rest_of_chunk(file, &size);
  std::string problem;
  *count = check_booth_records(kind, bytes, size, &problem);
  if (*count < 0) {
    mem_free(bytes);
    records_fatal(*file, problem);
  }
  return bytes;
}

// Each record of the list at the file's position, read and handed on.
template <class RECORD, class USE>
void read_list(BOOTH_TERMINAL* booth, BOOTH_RECORDS kind, RECORD (*read)(const uint8_t*), USE use) {
  int32_t count = 0;
  uint8_t* bytes = load_records(&booth->m_BoothFile, kind, &count);
  for (int32_t i = 0; i < count; ++i) use(i, read(bytes + size_t(i) * booth_record_size(kind)));
  mem_free(bytes);
}

}  // namespace

void draw_panel_labels(BOOTH_TERMINAL* booth) {
  read_list(booth, BOOTH_RECORDS::LABELS, read_panel_label, [&](int32_t, const PANEL_LABEL& l) {
    draw_text(&screen_canvas, l.m_X, l.m_Y, booth->m_pTextFonts[l.m_Font], booth_text(booth, l.m_Text),
              booth->m_BoothColourMaps[l.m_Map], l.m_Align);
  });
}

void read_panel_hotspots(BOOTH_TERMINAL* booth) {
  booth->m_nHotspots = 0;
  read_list(booth, BOOTH_RECORDS::HOTSPOTS, read_hotspot_record, [&](int32_t i, const BOOTH_HOTSPOT& h) {
    booth->m_Hotspots[i] = h;
    booth->m_nHotspots = i + 1;
  });
}

void read_panel_buttons(BOOTH_TERMINAL* booth) {
  booth->m_nButtons = 0;
  read_list(booth, BOOTH_RECORDS::BUTTONS, read_button_record, [&](int32_t i, const BOOTH_BUTTON& b) {
    booth->m_Buttons[i] = b;
    booth->m_nButtons = i + 1;
  });
}

void read_menu_hotspots(BOOTH_TERMINAL* booth) {
  booth->m_nHotspots = 0;
  read_list(booth, BOOTH_RECORDS::MENU_ENTRIES, read_menu_entry, [&](int32_t i, const MENU_ENTRY& e) {
    booth->m_Hotspots[i] = menu_entry_hotspot(e);
    booth->m_nHotspots = i + 1;
  });
}

void read_bbs_cells(BOOTH_TERMINAL* booth, BBS_CELL* cells) {
  read_list(booth, BOOTH_RECORDS::BBS_CELLS, read_bbs_cell, [&](int32_t i, const BBS_CELL& c) { cells[i] = c; });
}
