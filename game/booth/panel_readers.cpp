// The panel record readers of the booth file: each reads the rest of its
// chunk from the file's position and checks it before use.
#include <algorithm>

#include "engine/core/display.h"
#include "engine/gfx/text.h"
#include "engine/memory/memory.h"
#include "game/booth/panel_records.h"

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

}  // namespace

uint8_t* load_rest_of_chunk(IFF_FILE* file, size_t* size) {
  const int64_t data_end = file->m_ChunkSize < 0 ? 0 : file->m_ChunkStart + 8 + file->m_ChunkSize;
  const int64_t end = std::min(data_end, file->m_Size);
  const int64_t n = std::max<int64_t>(end - file->m_Logical, 0);
  auto* bytes = static_cast<uint8_t*>(file->iff_chunk_memory(size_t(std::max<int64_t>(n, 1))));
  *size = size_t(file->iff_read(bytes, int32_t(n)));
  return bytes;
}

void draw_panel_labels(BOOTH_TERMINAL* booth) {
  int32_t count = 0;
  uint8_t* bytes = load_records(&booth->m_BoothFile, BOOTH_RECORDS::LABELS, &count);
  for (int32_t i = 0; i < count; ++i) {
    const PANEL_LABEL l = read_panel_label(bytes + size_t(i) * PANEL_LABEL_SIZE);
    draw_text(&screen_canvas, l.m_X, l.m_Y, booth->m_pTextFonts[l.m_Font], booth_text(booth, l.m_Text),
              booth->m_BoothColourMaps[l.m_Map], l.m_Align);
  }
  mem_free(bytes);
}

void read_panel_hotspots(BOOTH_TERMINAL* booth) {
  int32_t count = 0;
  uint8_t* bytes = load_records(&booth->m_BoothFile, BOOTH_RECORDS::HOTSPOTS, &count);
  for (int32_t i = 0; i < count; ++i) booth->m_Hotspots[i] = read_hotspot_record(bytes + size_t(i) * HOTSPOT_RECORD_SIZE);
  booth->m_nHotspots = count;
  mem_free(bytes);
}

void read_panel_buttons(BOOTH_TERMINAL* booth) {
  int32_t count = 0;
  uint8_t* bytes = load_records(&booth->m_BoothFile, BOOTH_RECORDS::BUTTONS, &count);
  for (int32_t i = 0; i < count; ++i) booth->m_Buttons[i] = read_button_record(bytes + size_t(i) * BUTTON_RECORD_SIZE);
  booth->m_nButtons = count;
  mem_free(bytes);
}
