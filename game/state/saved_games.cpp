/*
 * Turns the game state into a slot file and back through one table that pairs each chunk id with a
 * global record and its field list. Saving refreshes saved_clock, appends the name and the records
 * in table order to a buffer in memory, and writes that buffer out. Loading lists the file's
 * chunks, lays them over an image of the current records, checks the image, and only then decodes
 * it into the globals. A refusal on either path goes through fail, which keeps the reason for
 * save_error. Slot names are relative, so the install directory must be current first.
 */
#include "game/state/saved_games.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "engine/core/directories.h"
#include "engine/core/settings.h"
#include "game/booth/equipment_types.h"
#include "game/booth/ship_types.h"
#include "game/flow/timed_events.h"
#include "game/scenes/scene_member.h"
#include "game/state/game_state.h"
#include "game/state/mail_slots.h"
#include "game/state/mission_offers.h"
#include "game/state/missions.h"
#include "game/universe/universe.h"
#include "platform/os/files.h"

// Set by build_save_file from the play clock and by the CLOK row on a load, after which load_game
// hands it to GAME_CLOCK. In between it does not follow the running clock.
PLAY_TIME saved_clock;

namespace {

constexpr IFF_ID ID_SAVE = ves::make_id("SAVE");
constexpr IFF_ID ID_NAME = ves::make_id("NAME");
// Far beyond any slot file (85 KB); a larger file is not read into memory.
constexpr int64_t SAVE_FILE_LIMIT = int64_t(16) << 20;

// The chunk contents that are not one record of their own.
constexpr auto mission_objects_fields = [](auto& io, auto& a) { io.record("mission_objects", a, mission_object_fields); };
constexpr auto mission_slots_fields = [](auto& io, auto& a) { io.record("mission_slots", a, mission_slot_fields); };
constexpr auto mail_slots_fields = [](auto& io, auto& a) { io.record("mail_slots", a, mail_slot_fields); };
constexpr auto market_rows_fields = [](auto& io, auto& a) { io.record("market_rows", a, market_row_fields); };
constexpr auto bbs_postings_fields = [](auto& io, auto& a) { io.record("bbs_postings", a, bbs_posting_fields); };
constexpr auto counter_fields = [](auto& io, auto& v) { io.s32("value", v); };

// A table row of a global record and its field list.
template <auto& RECORD, auto LIST>
constexpr SAVE_CHUNK row(const char (&id)[5]) {
  using R = std::remove_cvref_t<decltype(RECORD)>;
  // The size comes from the same field list that both functions use, so the written and read
  // layouts agree. The lambdas capture nothing, as they must convert to plain function pointers;
  // RECORD and LIST reach them as template arguments.
  return {ves::make_id(id), int32_t(ves::record_size<R>(LIST)),
          [](uint8_t* out) { ves::write_record(RECORD, LIST, out); },
          [](const uint8_t* in) { ves::read_record(in, RECORD, LIST); }};
}

std::string error_text;

// Keeps the reason for the caller and says it on the standard error.
int32_t fail(const std::string& reason) {
  // Returning 0 lets load_game and save_game report and leave in one statement. A later success
  // does not clear the text, so it has a meaning only after a 0.
  error_text = reason;
  std::fprintf(stderr, "%s\n", reason.c_str());
  return 0;
}

std::string id_text(IFF_ID id) { return iff_id_text(id).text; }

// Row n's record decoded from the records' image.
template <class R, class LIST>
R decode(const uint8_t* image, int32_t row, LIST list) {
  R r{};
  ves::read_record(image + save_record_offset(row), r, list);
  return r;
}

// The range checks of one chunk's fields: the first value outside its range
// becomes the reason.
class RANGE_CHECK {
 public:
  RANGE_CHECK(const char* file, std::string* reason) : m_File(file), m_pReason(reason) {}
  bool ok() const { return m_Ok; }
  void chunk(IFF_ID id) { m_Chunk = id_text(id); }
  // Once a value has failed, later calls do nothing, so callers need not test ok between checks.
  // Both ends of the range are allowed, and the reason quotes the id last given to chunk.
  void field(const std::string& name, int32_t value, int32_t low, int32_t high) {
    if (!m_Ok || (value >= low && value <= high)) return;
    m_Ok = false;
    *m_pReason = std::string(m_File) + ": chunk " + m_Chunk + ": " + name + " " + std::to_string(value) +
                 " outside " + std::to_string(low) + ".." + std::to_string(high);
  }
  // Within low-high and a multiple of step from low.
  void stepped(const std::string& name, int32_t value, int32_t low, int32_t high, int32_t step) {
    field(name, value, low, high);
    // A value out of range has already cleared m_Ok, so its reason is not overwritten here. With
    // low 72 and step 4, 76 passes and 78, with a remainder of 2, is refused.
    if (!m_Ok || (value - low) % step == 0) return;
    m_Ok = false;
    *m_pReason = std::string(m_File) + ": chunk " + m_Chunk + ": " + name + " " + std::to_string(value) +
                 " not in steps of " + std::to_string(step) + " from " + std::to_string(low);
  }

 private:
  const char* m_File;
  std::string* m_pReason;
  std::string m_Chunk;
  bool m_Ok = true;
};

std::string indexed(const char* name, int32_t i) { return std::string(name) + "[" + std::to_string(i) + "]"; }

// The whole slot file, read through the file object (a missing file ends the
// program there). False when it is too large to be a saved game.
bool read_slot_file(int32_t slot, std::vector<uint8_t>* data, std::string* file) {
  IFF_FILE f;
  f.iff_open_read(save_file_name(slot).c_str());
  *file = f.m_Path;
  // The path is stored before this test, so the refusal can name the file. The limit of 16777216
  // bytes also keeps the size within the int32_t handed to iff_read.
  if (f.m_Size > SAVE_FILE_LIMIT) return false;
  data->resize(size_t(f.m_Size));
  const int32_t got = data->empty() ? 0 : f.iff_read(data->data(), int32_t(data->size()));
  // Cut to the bytes really read, so that the chunk walk measures the form against them and not
  // against the expected size.
  data->resize(size_t(got));
  f.iff_close();
  return true;
}

}  // namespace

constexpr SAVE_CHUNK save_chunk_table[SAVE_CHUNK_COUNT] = {
    row<gamevars, gamevars_fields>("VARS"),
    row<gameflow_flags, gameflow_flags_fields>("BITS"),
    row<player_state, player_state_fields>("PLAY"),
    row<ship_mounts, ship_mounts_fields>("MOUN"),
    row<mission_objects, mission_objects_fields>("PUSH"),
    row<mission_slots, mission_slots_fields>("MISN"),
    row<mail_slots, mail_slots_fields>("MAIL"),
    row<ships_on_sale, pshi_fields>("PSHI"),
    row<equipment_on_sale, pequ_fields>("PEQU"),
    row<market_rows, market_rows_fields>("PCOM"),
    row<news_state, news_fields>("NEWS"),
    row<bbs_postings, bbs_postings_fields>("BBS_"),
    row<aliv_block, aliv_fields>("ALIV"),
    row<LAND, counter_fields>("LAND"),
    row<MILE, counter_fields>("MILE"),
    row<CURR, counter_fields>("CURR"),
    row<NPLA, counter_fields>("NPLA"),
    row<NREP, counter_fields>("NREP"),
    row<NDUR, counter_fields>("NDUR"),
    row<GNEW, counter_fields>("GNEW"),
    row<NUMS, counter_fields>("NUMS"),
    row<saved_clock, clock_record_fields>("CLOK"),
    row<timed_event_state, timed_event_state_fields>("TIME"),
};

namespace {

// Positions in save_chunk_table, to be changed together with its rows. The static_assert below
// compares sizes and two ids, so it does not notice two of the four-byte counters changing places.
enum SAVE_ROW {
  ROW_VARS = 0,
  ROW_PLAY = 2,
  ROW_MOUN = 3,
  ROW_MISN = 5,
  ROW_MAIL = 6,
  ROW_PSHI = 7,
  ROW_PEQU = 8,
  ROW_BBS = 11,
  ROW_CURR = 15,
  ROW_NPLA = 16,
  ROW_NREP = 17,
  ROW_NDUR = 18,
  ROW_CLOK = 21,
  ROW_TIME = 22
};

// The rows of each equipment category's table.
constexpr int32_t EQUIPMENT_ROWS[MOUNT_LIST_COUNT] = {EQUIPMENT_ROW_COUNT, MISSILE_ROW_COUNT, GUN_ROW_COUNT};

// Pins each record's size, so a field added to or dropped from a list stops the build instead of
// changing the file layout. The total also has to match SAVE_RECORDS_SIZE, because load_game
// allocates its image by that constant.
constexpr bool table_as_saved() {
  constexpr int32_t sizes[SAVE_CHUNK_COUNT] = {196, 68, 200, 192, 78240, 2740, 100, 80, 384, 420, 1040, 828,
                                               224, 4,  4,   4,   4,     4,    4,   4,  4,   8,   12};
  size_t total = 0;
  for (int32_t n = 0; n < SAVE_CHUNK_COUNT; ++n) {
    if (save_chunk_table[n].m_Size != sizes[n]) return false;
    total += size_t(sizes[n]);
  }
  return total == SAVE_RECORDS_SIZE && save_chunk_table[ROW_PLAY].m_Id == ves::make_id("PLAY") &&
         save_chunk_table[ROW_CLOK].m_Id == ves::make_id("CLOK");
}
static_assert(table_as_saved());

}  // namespace

const char* save_error() { return error_text.c_str(); }

std::string save_file_name(int32_t slot) {
  char name[16];
  std::snprintf(name, sizeof name, "GAME%02d.IFF", slot);
  return name;
}

// Sums the rows before this one: row 3 starts at 196 + 68 + 200 = 464. The row must not exceed
// SAVE_CHUNK_COUNT, which gives the size of the whole image.
size_t save_record_offset(int32_t row) {
  size_t at = 0;
  for (int32_t n = 0; n < row; ++n) at += size_t(save_chunk_table[n].m_Size);
  return at;
}

void save_write_u8(std::vector<uint8_t>& file, uint8_t value) { file.push_back(value); }

void save_write_u32(std::vector<uint8_t>& file, uint32_t value, int32_t swap) {
  // For 0x12345678 the shifts 24, 16, 8, 0 append 12 34 56 78 with swap set; without it the shifts
  // rise from 0 and append 78 56 34 12.
  for (int32_t i = 0; i < 4; ++i) file.push_back(uint8_t(value >> (swap ? 24 - 8 * i : 8 * i)));
}

void save_write_chunk(std::vector<uint8_t>& file, IFF_ID id, const void* data, uint32_t size) {
  save_write_u32(file, id, 1);
  save_write_u32(file, size, 1);
  const auto* bytes = static_cast<const uint8_t*>(data);
  file.insert(file.end(), bytes, bytes + size);
  // The pad is not counted in the size. In a slot file each chunk starts at an even position, so
  // an odd length here means odd data, and list_save_chunks can tell from the size alone whether
  // to skip a pad.
  if (file.size() & 1) save_write_u8(file, 0);
}

std::vector<uint8_t> build_save_file(const char* name) {
  // One reading of the clock: two loads could straddle a minute.
  saved_clock = GAME_CLOCK.read();
  std::vector<uint8_t> file;
  save_write_u32(file, ID_FORM, 1);
  // Holds the place of the form's length, which is known only after the last chunk.
  save_write_u32(file, 0, 1);
  save_write_u32(file, ID_SAVE, 1);
  save_write_chunk(file, ID_NAME, name, uint32_t(std::strlen(name) + 1));
  std::vector<uint8_t> record;
  for (const SAVE_CHUNK& row : save_chunk_table) {
    record.resize(size_t(row.m_Size));
    row.m_Write(record.data());
    save_write_chunk(file, row.m_Id, record.data(), uint32_t(row.m_Size));
  }
  // The form's id and the length field are left out. With the name "Anna" the file has 12 + (8 + 5
  // + 1) + 23 * 8 + 84764 = 84974 bytes, so the length is 84966.
  ves::write_be32(file.data() + 4, uint32_t(file.size() - 8));
  return file;
}

bool list_save_chunks(const uint8_t* data, size_t size, const char* file, std::vector<SAVE_FILE_CHUNK>* chunks,
                      std::string* reason) {
  chunks->clear();
  if (size < 12 || ves::read_be32(data) != ID_FORM || ves::read_be32(data + 8) != ID_SAVE) {
    *reason = std::string(file) + ": not a FORM SAVE";
    return false;
  }
  // Added in 64 bits: a length close to the 32-bit maximum would otherwise wrap and pass for a
  // short form.
  const int64_t form_end = 8 + int64_t(ves::read_be32(data + 4));
  // A form cut short is walked as far as the file goes, for what it shows.
  const int64_t end = std::min<int64_t>(form_end, int64_t(size));
  std::string damage;
  for (int64_t at = 12; at < end;) {
    if (at + 8 > end) {
      damage = std::string(file) + ": a chunk header at " + std::to_string(at) + " runs past the end of the form";
      break;
    }
    const SAVE_FILE_CHUNK c{ves::read_be32(data + at), at, ves::read_be32(data + at + 4)};
    // The header is known to fit, so the right side cannot be negative. Chunks that pass lie
    // wholly inside the data, which the copies in overlay_save_chunks and read_save_names rely on.
    if (int64_t(c.m_Size) > end - at - 8) {
      damage = std::string(file) + ": chunk " + id_text(c.m_Id) + " at " + std::to_string(at) +
               " runs past the end of the form (" + std::to_string(c.m_Size) + " bytes)";
      break;
    }
    chunks->push_back(c);
    // A 5-byte chunk at 12 puts the next header at 12 + 8 + 5 + 1 = 26. If the last odd chunk has
    // no pad, the position ends one past the end and the walk stops without damage.
    at += 8 + int64_t(c.m_Size) + (c.m_Size & 1);
  }
  // Replaces the damage found at a single chunk, since the missing end of the file is the wider
  // reason.
  if (form_end > int64_t(size))
    damage = std::string(file) + ": chunk FORM runs past the end of the file (" + std::to_string(form_end) + " of " +
             std::to_string(size) + " bytes)";
  if (damage.empty()) return true;
  *reason = damage;
  return false;
}

void overlay_save_chunks(const uint8_t* data, const std::vector<SAVE_FILE_CHUNK>& chunks, uint8_t* image) {
  for (int32_t n = 0; n < SAVE_CHUNK_COUNT; ++n) {
    const SAVE_CHUNK& row = save_chunk_table[n];
    for (const SAVE_FILE_CHUNK& c : chunks) {
      if (c.m_Id != row.m_Id) continue;
      // The smaller size keeps a long chunk out of the next row's record and a short one from
      // reading on into the chunk behind it. A PLAY chunk of 120 bytes replaces image bytes
      // 264-383 and leaves 384-463.
      std::memcpy(image + save_record_offset(n), data + c.m_Offset + 8, std::min<size_t>(c.m_Size, size_t(row.m_Size)));
      break;
    }
  }
}

// Decodes the records into local copies, so the game state stays untouched whatever the result. A
// failure does not end the function, so the loops that follow a count must limit themselves.
bool check_save_records(const uint8_t* image, const char* file, std::string* reason) {
  RANGE_CHECK check(file, reason);

  int32_t vars[GAMEVAR_COUNT];
  ves::read_record(image + save_record_offset(ROW_VARS), vars, gamevars_fields);
  check.chunk(save_chunk_table[ROW_VARS].m_Id);
  check.field(indexed("gamevar", GAMEVAR_LOCATION), vars[GAMEVAR_LOCATION], 0, 35);

  const auto p = decode<PLAYER_STATE>(image, ROW_PLAY, player_state_fields);
  check.chunk(save_chunk_table[ROW_PLAY].m_Id);
  check.field("location", p.m_Location, 0, 35);
  check.field("ship type", p.m_ShipType, -1, 17);
  check.field("hold type", p.m_HoldType, -1, 5);
  check.field("wingman", p.m_Wingman, -1, 25);
  check.field("cargo slots used", p.m_CargoSlotsUsed, 0, CARGO_SLOT_COUNT);
  for (int32_t i = 0; i < CARGO_SLOT_COUNT; ++i)
    check.field(indexed("cargo commodity", i), p.m_CargoCommodity[i], -1, COMMODITY_COUNT - 1);
  check.field("rank", p.m_Rank, 0, 15);

  // A fitted mount holds an item of its category's table, or -1.
  const auto mounts = decode<SHIP_MOUNTS>(image, ROW_MOUN, ship_mounts_fields);
  check.chunk(save_chunk_table[ROW_MOUN].m_Id);
  for (int32_t c = 0; c < MOUNT_LIST_COUNT; ++c)
    for (int32_t i = 0; i < MOUNT_ENTRY_COUNT; ++i)
      if (mounts.m_Lists[c][i].m_Count > 0)
        check.field(indexed("list", c) + indexed(" entry", i) + " kind", mounts.m_Lists[c][i].m_Kind, -1,
                    EQUIPMENT_ROWS[c] - 1);

  MISSION_SLOT slots[MISSION_SLOT_COUNT];
  ves::read_record(image + save_record_offset(ROW_MISN), slots, mission_slots_fields);
  check.chunk(save_chunk_table[ROW_MISN].m_Id);
  for (int32_t i = 0; i < MISSION_SLOT_COUNT; ++i)
    check.field(indexed("mission slot", i) + " state", slots[i].m_State, MISSION_FREE, MISSION_FAILED);

  // A pending message's mission slot reaches the flight's mail screen.
  MAIL_SLOT mail[MAIL_SLOT_COUNT];
  ves::read_record(image + save_record_offset(ROW_MAIL), mail, mail_slots_fields);
  check.chunk(save_chunk_table[ROW_MAIL].m_Id);
  for (int32_t i = 0; i < MAIL_SLOT_COUNT; ++i)
    if (mail[i].m_Countdown > 0)
      check.field(indexed("mail slot", i) + " mission slot", mail[i].m_MissionSlot, 0, MISSION_SLOT_COUNT - 1);

  const auto ships = decode<PSHI>(image, ROW_PSHI, pshi_fields);
  check.chunk(save_chunk_table[ROW_PSHI].m_Id);
  check.field("count", ships.m_Count, 0, SHIPS_ON_SALE_MAX);
  // A count above the maximum has failed just before but is still in use here; the second
  // condition keeps the index inside m_Type.
  for (int32_t i = 0; i < ships.m_Count && i < SHIPS_ON_SALE_MAX; ++i)
    check.field(indexed("type", i), ships.m_Type[i], 0, SHIP_TYPE_COUNT - 1);

  const auto equipment = decode<PEQU>(image, ROW_PEQU, pequ_fields);
  check.chunk(save_chunk_table[ROW_PEQU].m_Id);
  // The counts of all lists are tested before any entry, so a wrong count is reported ahead of the
  // entries it would cover.
  for (int32_t i = 0; i < EQUIPMENT_LIST_COUNT; ++i)
    check.field(indexed("list", i) + " count", equipment.m_Lists[i].m_Count, 0, EQUIPMENT_ON_SALE_MAX);
  for (int32_t i = 0; i < EQUIPMENT_LIST_COUNT; ++i)
    for (int32_t k = 0; k < equipment.m_Lists[i].m_Count && k < EQUIPMENT_ON_SALE_MAX; ++k)
      check.field(indexed("list", i) + indexed(" entry", k), equipment.m_Lists[i].m_Entry[k], 0, EQUIPMENT_ROWS[i] - 1);

  // A posting's value picks the board's shapes, tables and mission files.
  BBS_POSTING postings[BBS_POSTING_COUNT];
  ves::read_record(image + save_record_offset(ROW_BBS), postings, bbs_postings_fields);
  check.chunk(save_chunk_table[ROW_BBS].m_Id);
  for (int32_t i = 0; i < BBS_POSTING_COUNT; ++i) {
    const BBS_POSTING& b = postings[i];
    // The type comes first because it selects the range of the value. The value of an empty
    // posting is not tested.
    check.field(indexed("posting", i) + " type", b.m_Type, POSTING_NONE, POSTING_MISSION);
    const std::string value = indexed("posting", i) + " value";
    if (b.m_Type == POSTING_HOLD) check.field(value, b.m_Value, 0, HOLD_TYPE_COUNT - 1);
    if (b.m_Type == POSTING_WINGMAN) check.field(value, b.m_Value, 0, BOARD_WINGMAN_COUNT - 1);
    if (b.m_Type == POSTING_MISSION)
      check.stepped(value, b.m_Value, MISSION_OFFER_FIRST_SCRIPT, MISSION_OFFER_LAST_SCRIPT, MISSION_OFFER_STEP);
  }

  // A news item outside the news flags, a planet or reporter without a text,
  // or a duration that never counts down to 0 again.
  struct NEWS_COUNTER {
    int32_t row;
    int32_t low, high;
  };
  const NEWS_COUNTER counters[] = {
      {ROW_CURR, 0, NEWS_ITEM_COUNT - 1}, {ROW_NPLA, 0, 35}, {ROW_NREP, 0, 29}, {ROW_NDUR, 1, INT32_MAX}};
  for (const NEWS_COUNTER& c : counters) {
    int32_t value = 0;
    ves::read_record(image + save_record_offset(c.row), value, counter_fields);
    check.chunk(save_chunk_table[c.row].m_Id);
    check.field("value", value, c.low, c.high);
  }

  const auto clock = decode<PLAY_TIME>(image, ROW_CLOK, clock_record_fields);
  check.chunk(save_chunk_table[ROW_CLOK].m_Id);
  check.field("hundredths", clock.m_Hundredths, 0, GAME_CLOCK_LAST_HUNDREDTH);

  const auto timed = decode<TIMED_EVENT_STATE>(image, ROW_TIME, timed_event_state_fields);
  check.chunk(save_chunk_table[ROW_TIME].m_Id);
  check.field("hourly events", timed.m_HourlyCount, 0, HOURLY_EVENT_COUNT);
  return check.ok();
}

void read_save_names(char names[SAVE_SLOT_COUNT][SAVE_NAME_SIZE]) {
  change_dir(game_settings.install_path.c_str());
  for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) {
    // Cleared before the file is read, so a file that is too large leaves an empty name, and the
    // copy below need not add a NUL.
    std::memset(names[slot], 0, SAVE_NAME_SIZE);
    std::vector<uint8_t> data;
    std::string file, reason;
    std::vector<SAVE_FILE_CHUNK> chunks;
    if (!read_slot_file(slot, &data, &file)) continue;
    // A damaged file still shows the name it holds before the damage.
    list_save_chunks(data.data(), data.size(), file.c_str(), &chunks, &reason);
    for (const SAVE_FILE_CHUNK& c : chunks) {
      if (c.m_Id != ID_NAME) continue;
      const uint8_t* text = data.data() + c.m_Offset + 8;
      // Stops after 29 characters, at a NUL or at the chunk's end, so a chunk without a NUL is not
      // read past its data.
      for (uint32_t i = 0; i < c.m_Size && i < uint32_t(SAVE_NAME_SIZE - 1) && text[i]; ++i) names[slot][i] = char(text[i]);
      break;
    }
  }
}

namespace {

// Why the scene of the records' gamevars 16 and 17 is not in the scene data
// of the CD path, or empty; the install directory is current again after.
std::string missing_saved_scene(const uint8_t* image, const std::string& file) {
  int32_t vars[GAMEVAR_COUNT];
  ves::read_record(image + save_record_offset(ROW_VARS), vars, gamevars_fields);
  std::string why;
  // The scene is looked up only when the change to the CD path succeeds; otherwise the reason
  // stays empty and the load goes on.
  if (change_dir(game_settings.cd_path.c_str())) why = scene_absence(vars[GAMEVAR_LOCATION], vars[GAMEVAR_SCENE]);
  change_dir(game_settings.install_path.c_str());
  if (why.empty()) return why;
  return file + ": chunk VARS: gamevar[" + std::to_string(GAMEVAR_SCENE) + "] " +
         std::to_string(vars[GAMEVAR_SCENE]) + ": " + why;
}

}  // namespace

int32_t load_game(int32_t slot) {
  change_dir(game_settings.install_path.c_str());
  std::vector<uint8_t> data;
  std::string file, reason;
  if (!read_slot_file(slot, &data, &file)) return fail(file + ": too large to be a saved game");
  std::vector<SAVE_FILE_CHUNK> chunks;
  if (!list_save_chunks(data.data(), data.size(), file.c_str(), &chunks, &reason)) return fail(reason);

  // The records as they would be after the load, checked before any changes.
  std::vector<uint8_t> image(SAVE_RECORDS_SIZE);
  // Starting from the current records means that a missing or short chunk is checked with the
  // values that will stay in place, not with zeros.
  for (int32_t n = 0; n < SAVE_CHUNK_COUNT; ++n) save_chunk_table[n].m_Write(image.data() + save_record_offset(n));
  overlay_save_chunks(data.data(), chunks, image.data());
  if (!check_save_records(image.data(), file.c_str(), &reason)) return fail(reason);
  // The game enters the saved scene straight away: one the scene data lacks
  // would end the program there, and the player would lose the game.
  if (!(reason = missing_saved_scene(image.data(), file)).empty()) return fail(reason);

  // The last refusal is behind, so the globals may change now. Rows without a chunk in the file
  // are decoded too, from the values they gave to the image.
  for (int32_t n = 0; n < SAVE_CHUNK_COUNT; ++n) save_chunk_table[n].m_Read(image.data() + save_record_offset(n));
  // The flight copies the name as a string.
  for (MISSION_OBJECT& o : mission_objects) o.m_Id[MISSION_OBJECT_ID_SIZE - 1] = 0;
  // Has to follow the reads, because the CLOK row fills saved_clock. Without that chunk the clock
  // is set to what saved_clock held before.
  GAME_CLOCK.set(saved_clock.m_Hundredths, saved_clock.m_Minutes);
  return 1;
}

int32_t save_game(int32_t slot, const char* name) {
  // Built completely before the disk is touched. This also refreshes saved_clock, even when the
  // write then fails.
  const std::vector<uint8_t> file = build_save_file(name);
  change_dir(game_settings.install_path.c_str());
  const std::string path = save_file_name(slot);
  // Written whole beside the slot and renamed over it: a failed write leaves
  // the old save as it was, and the caller hears of it.
  errno = 0;
  // The size goes with the bytes because the records may contain zeros. Clearing errno first keeps
  // an older error out of the reason, which ends after "cannot be written" when the write sets
  // none.
  if (!ves::files::write_atomic(path, {reinterpret_cast<const char*>(file.data()), file.size()}))
    return fail(path + ": cannot be written" + (errno ? std::string(": ") + std::strerror(errno) : std::string()));
  return 1;
}
