// vdata save [--json] FILE: a saved-game slot file record by record: its
// name, its chunks (missing, short, long, repeated and unknown ones marked),
// whether the game would refuse it and why, and each record the file holds
// by field name (non-zero gamevars, set flags, the player, fitted mounts,
// running mission slots, mission ships in use, pending mail, goods on sale,
// market rows, used news items, postings, ALIV values that are not 1, the
// universe counters, the clock and the timed events).
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tools/vdata/data_names.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/listing_args.h"
#include "tools/vdata/record_printer.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/game/save_writer.h"

namespace {

using ves::tools::record_json;
using ves::tools::record_lines;
using ves::tools::SaveState;

constexpr IFF_ID ID_NAME = ves::make_id("NAME");

// One chunk line of the listing.
struct CHUNK_LINE {
  std::string id;
  int64_t offset = -1;  // -1: missing
  uint32_t size = 0;
  std::string mark;  // "", "short", "long", "repeated", "unknown", "missing"
};

// The listing, built as text lines or as one JSON document section by section.
class LISTING {
 public:
  explicit LISTING(bool json) : m_Json(json) {}

  void text(const std::string& key, const std::string& value) {
    if (m_Json)
      member(key, ves::tools::json_string(value));
    else
      m_Out += key + " \"" + ves::tools::latin1_text(value) + "\"\n";
  }
  // A section of whole records: one item per record, each headed by the
  // label and its index in the listing.
  void section(const std::string& title, const char* key, const char* label = "") {
    m_Title = title;
    m_Label = label;
    m_Items = 0;
    if (m_Json) member(key, "[");
  }
  void end_section() {
    if (m_Json) m_Out += "]";
    if (!m_Json && m_Items == 0) m_Out += m_Title + "\n  (none)\n";
  }
  // One record of a section: an index (-1 none) and its lines or JSON members;
  // with one_line the record's lines are joined.
  void item(int32_t index, const std::vector<std::string>& lines, const std::string& json, bool one_line) {
    if (m_Json) {
      if (m_Items) m_Out += ", ";
      m_Out += "{";
      if (index >= 0) m_Out += "\"index\": " + std::to_string(index) + (json.empty() ? "" : ", ");
      m_Out += json + "}";
    } else {
      if (m_Items == 0) m_Out += m_Title + "\n";
      std::string head = index >= 0 ? "  " + m_Label + " " + std::to_string(index) : "";
      if (one_line) {
        for (const std::string& l : lines) head += (head.empty() ? "  " : " ") + l;
        m_Out += head + "\n";
      } else {
        if (!head.empty()) m_Out += head + "\n";
        for (const std::string& l : lines) m_Out += (index >= 0 ? "    " : "  ") + l + "\n";
      }
    }
    ++m_Items;
  }
  // A list of numbers: on one line, or a JSON array (the key given).
  void numbers(const std::string& title, const char* key, const std::vector<std::string>& values) {
    if (m_Json) {
      std::string list;
      for (const std::string& v : values) list += (list.empty() ? "" : ", ") + v;
      member(key, "[" + list + "]");
      return;
    }
    m_Out += title + "\n  ";
    if (values.empty()) m_Out += "(none)";
    for (size_t i = 0; i < values.size(); ++i) m_Out += (i ? " " : "") + values[i];
    m_Out += "\n";
  }
  // Named numbers: "name value" lines, or a JSON object.
  void pairs(const std::string& title, const char* key,
             const std::vector<std::pair<std::string, std::string>>& values) {
    if (m_Json) {
      std::string members;
      for (const auto& [k, v] : values) members += (members.empty() ? "\"" : ", \"") + k + "\": " + v;
      member(key, "{" + members + "}");
      return;
    }
    m_Out += title + "\n";
    if (values.empty()) m_Out += "  (none)\n";
    for (const auto& [k, v] : values) m_Out += "  " + k + " " + v + "\n";
  }
  void member(const std::string& key, const std::string& value) {
    m_Out += (m_Out.empty() ? "{" : ", ") + std::string("\"") + key + "\": " + value;
  }
  std::string finish() { return m_Json ? m_Out + "}\n" : m_Out; }
  bool json() const { return m_Json; }
  std::string& out() { return m_Out; }

 private:
  bool m_Json;
  std::string m_Out;
  std::string m_Title;
  std::string m_Label;
  int m_Items = 0;
};

// A section of one record.
template <class RECORD, class LIST>
void one_record(LISTING& l, const std::string& title, const char* key, const RECORD& r, LIST list) {
  if (l.json()) {
    l.member(key, "{" + record_json(r, list) + "}");
    return;
  }
  l.section(title, key);
  l.item(-1, record_lines(r, list), "", false);
  l.end_section();
}

// A section of the records of an array that pass a test.
template <class RECORD, size_t N, class LIST, class KEEP>
void records(LISTING& l, const std::string& title, const char* key, const char* label, const RECORD (&a)[N],
             LIST list, KEEP keep, bool one_line) {
  l.section(title, key, label);
  for (size_t i = 0; i < N; ++i)
    if (keep(a[i])) l.item(int32_t(i), record_lines(a[i], list), record_json(a[i], list), one_line);
  l.end_section();
}

// The file's chunks in order, marked against the table, then the table's
// missing ones; *present[n] tells whether row n's record is in the file.
std::vector<CHUNK_LINE> chunk_lines(const std::vector<SAVE_FILE_CHUNK>& chunks, bool present[SAVE_CHUNK_COUNT]) {
  std::vector<CHUNK_LINE> lines;
  bool named = false;
  for (const SAVE_FILE_CHUNK& c : chunks) {
    CHUNK_LINE line{iff_id_text(c.m_Id).text, c.m_Offset, c.m_Size, "unknown"};
    if (c.m_Id == ID_NAME) {
      line.mark = named ? "repeated" : "";
      named = true;
    }
    for (int32_t n = 0; n < SAVE_CHUNK_COUNT; ++n) {
      if (save_chunk_table[n].m_Id != c.m_Id) continue;
      const uint32_t want = uint32_t(save_chunk_table[n].m_Size);
      line.mark = present[n] ? "repeated" : c.m_Size < want ? "short" : c.m_Size > want ? "long" : "";
      present[n] = true;
    }
    lines.push_back(line);
  }
  for (int32_t n = 0; n < SAVE_CHUNK_COUNT; ++n)
    if (!present[n]) lines.push_back({iff_id_text(save_chunk_table[n].m_Id).text, -1, 0, "missing"});
  return lines;
}

void print_chunks(LISTING& l, const std::vector<CHUNK_LINE>& lines, const std::string& refusal) {
  if (l.json()) {
    std::string list;
    for (const CHUNK_LINE& c : lines) {
      list += list.empty() ? "{" : ", {";
      list += "\"id\": " + ves::tools::json_string(c.id);
      if (c.offset >= 0) list += ", \"offset\": " + std::to_string(c.offset) + ", \"size\": " + std::to_string(c.size);
      if (!c.mark.empty()) list += ", \"" + c.mark + "\": true";
      list += "}";
    }
    l.member("chunks", "[" + list + "]");
    l.member("refused", refusal.empty() ? "null" : ves::tools::json_string(refusal));
    return;
  }
  l.out() += "chunks\n";
  for (const CHUNK_LINE& c : lines) {
    l.out() += "  " + c.id;
    if (c.offset >= 0) l.out() += " at " + std::to_string(c.offset) + ", " + std::to_string(c.size) + " bytes";
    if (!c.mark.empty()) l.out() += (c.offset >= 0 ? ", " : " ") + c.mark;
    l.out() += "\n";
  }
  if (!refusal.empty()) l.out() += "refused\n  " + refusal + "\n";
}

// The records of the file by field name, each when its chunk is there.
void print_records(LISTING& l, const SaveState& s, const bool present[SAVE_CHUNK_COUNT]) {
  auto has = [&](const char* id) {
    for (int32_t n = 0; n < SAVE_CHUNK_COUNT; ++n)
      if (!std::strcmp(iff_id_text(save_chunk_table[n].m_Id).text, id)) return present[n];
    return false;
  };
  using PAIRS = std::vector<std::pair<std::string, std::string>>;
  if (has("VARS")) {
    PAIRS vars;
    for (int32_t v = 0; v < GAMEVAR_COUNT; ++v)
      if (s.gamevars[v]) vars.emplace_back(std::to_string(v), std::to_string(s.gamevars[v]));
    l.pairs("gamevars (not 0)", "gamevars", vars);
  }
  if (has("BITS")) {
    std::vector<std::string> set;
    for (int32_t flag = 0; flag < GAMEFLOW_FLAG_COUNT; ++flag)
      if (s.flags[flag >> 4] & (1u << (flag & 15))) set.push_back(std::to_string(flag));
    l.numbers("flags (set)", "flags", set);
  }
  if (has("PLAY")) one_record(l, "player", "player", s.player, player_state_fields);
  if (has("MOUN")) {
    l.section("mounts (fitted)", "mounts");
    const char* lists[MOUNT_LIST_COUNT] = {"equipment", "launchers", "guns"};
    for (int32_t k = 0; k < MOUNT_LIST_COUNT; ++k)
      for (int32_t e = 0; e < MOUNT_ENTRY_COUNT; ++e) {
        const MOUNT_ENTRY& m = s.mounts.m_Lists[k][e];
        if (!m.m_Kind && !m.m_Count) continue;
        const std::string place = std::string(lists[k]) + "[" + std::to_string(e) + "]";
        l.item(-1, {place, "kind " + std::to_string(m.m_Kind), "count " + std::to_string(m.m_Count)},
               "\"list\": \"" + std::string(lists[k]) + "\", \"entry\": " + std::to_string(e) + ", " +
                   record_json(m, mount_entry_fields),
               true);
      }
    l.end_section();
  }
  if (has("MISN"))
    records(l, "mission slots (not free)", "mission_slots", "slot", s.slots, mission_slot_fields,
            [](const MISSION_SLOT& m) { return m.m_State != MISSION_FREE; }, false);
  if (has("PUSH"))
    records(l, "mission ships (in use)", "mission_objects", "ship", s.objects, mission_object_fields,
            [](const MISSION_OBJECT& o) { return o.m_Type != -1; }, false);
  if (has("MAIL"))
    records(l, "mail (pending)", "mail", "slot", s.mail, mail_slot_fields,
            [](const MAIL_SLOT& m) { return m.m_Countdown > 0; }, true);
  if (has("PSHI")) one_record(l, "ships on sale", "ships_on_sale", s.ships, pshi_fields);
  if (has("PEQU")) one_record(l, "equipment on sale", "equipment_on_sale", s.equipment, pequ_fields);
  if (has("PCOM"))
    records(l, "market (rows not all 0)", "market", "commodity", s.market, market_row_fields,
            [](const MARKET_ROW& r) { return r.m_Reserved || r.m_Price || r.m_Quantity; }, true);
  if (has("NEWS")) {
    std::vector<std::string> used;
    for (int32_t i = 0; i < NEWS_ITEM_COUNT; ++i)
      if (s.news.m_Used[i]) used.push_back(std::to_string(i));
    l.numbers("news items used", "news_used", used);
  }
  if (has("BBS_"))
    records(l, "bulletin board (postings)", "postings", "posting", s.postings, bbs_posting_fields,
            [](const BBS_POSTING& b) { return b.m_Type != POSTING_NONE; }, false);
  if (has("ALIV")) {
    PAIRS other;
    for (int32_t i = 0; i < ALIV_COUNT; ++i)
      if (s.aliv[i] != 1) other.emplace_back(std::to_string(i), std::to_string(s.aliv[i]));
    l.pairs("aliv (not 1)", "aliv_not_1", other);
  }
  PAIRS counters;
  for (int32_t i = 0; i < ves::tools::SAVE_COUNTER_COUNT; ++i)
    if (has(ves::tools::save_counter_ids[i]))
      counters.emplace_back(ves::tools::save_counter_ids[i], std::to_string(s.counters[i]));
  l.pairs("counters", "counters", counters);
  if (has("CLOK"))
    l.pairs("clock", "clock",
            {{"minutes", std::to_string(s.clock.m_Minutes)}, {"hundredths", std::to_string(s.clock.m_Hundredths)}});
  if (has("TIME")) one_record(l, "timed events", "timed_events", s.timed, timed_event_state_fields);
}

std::string base_name(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int run(int argc, char** argv) {
  bool json = false;
  const char* name = ves::tools::listing_args(argc, argv, &json);
  if (!name) return 2;
  std::string error;
  const auto bytes = ves::tools::load_data(name, &error);
  if (!bytes) {
    std::fprintf(stderr, "vdata save: %s: %s\n", name, error.c_str());
    return 2;
  }
  // Reasons name the file as the game's load does: by its name alone.
  const std::string file = base_name(name);
  std::vector<SAVE_FILE_CHUNK> chunks;
  std::string refusal;
  const bool whole = list_save_chunks(bytes->data(), bytes->size(), file.c_str(), &chunks, &refusal);
  const bool form_save = bytes->size() >= 12 && !std::memcmp(bytes->data(), "FORM", 4) &&
                         !std::memcmp(bytes->data() + 8, "SAVE", 4);
  if (!form_save) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return 1;
  }

  // The records the chunks hold, over zeros.
  bool present[SAVE_CHUNK_COUNT] = {};
  const std::vector<CHUNK_LINE> lines = chunk_lines(chunks, present);
  std::vector<uint8_t> image(SAVE_RECORDS_SIZE, 0);
  overlay_save_chunks(bytes->data(), chunks, image.data());
  if (whole) check_save_records(image.data(), file.c_str(), &refusal);
  SaveState s;
  int32_t row = 0;
  ves::tools::for_each_save_record(s, [&](const char*, auto& record, auto list) {
    ves::read_record(image.data() + save_record_offset(row++), record, list);
  });

  LISTING l(json);
  const SAVE_FILE_CHUNK* name_chunk = nullptr;
  for (const SAVE_FILE_CHUNK& c : chunks)
    if (c.m_Id == ID_NAME && !name_chunk) name_chunk = &c;
  if (name_chunk) {
    const char* text = reinterpret_cast<const char*>(bytes->data() + name_chunk->m_Offset + 8);
    l.text("name", std::string(text, strnlen(text, name_chunk->m_Size)));
  } else if (json) {
    l.member("name", "null");
  } else {
    l.out() += "name (none)\n";
  }
  print_chunks(l, lines, refusal);
  print_records(l, s, present);
  std::fputs(l.finish().c_str(), stdout);
  return 0;
}

}  // namespace

VDATA_COMMAND(save, "save", "[--json] FILE", run);
