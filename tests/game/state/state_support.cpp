/*
 * Builds the ground the game state tests stand on: an installed scratch game, a flat image of the
 * saved records, and a randomized save state kept within the ranges a load accepts. The install
 * works through process-wide settings, heaps and game globals, so two of them alive at once would
 * share all three. Its constructor starts a new game and then captures the globals that call has
 * set into the slot files, which fixes the order of those steps. Random states come from one
 * seeded generator, so the same seed and the same sequence of draws give the same state.
 */
#include "tests/game/state/state_support.h"

#include <filesystem>

#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/memory/memory.h"
#include "game/booth/equipment_types.h"
#include "game/booth/ship_types.h"
#include "game/state/saved_games.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/containers/iff_writer.h"

namespace ves::test {

namespace {

// Sets every field of a record from the generator.
class RANDOM_FILL : public FIELD_IO<RANDOM_FILL> {
 public:
  // The three 15-bit draws land on bits 17 to 31, 2 to 16 and 0 to 14, so together they reach all
  // 32 bits and negative values occur too.
  void number(const char*, int32_t& v) { v = int32_t(uint32_t(rand15()) << 17 ^ uint32_t(rand15()) << 2 ^ rand15()); }
  void number(const char*, int16_t& v) { v = int16_t(rand15() * 2 + (rand15() & 1)); }
  void number(const char*, uint16_t& v) { v = uint16_t(rand15() * 2 + (rand15() & 1)); }
  void chars(const char*, char* v, size_t n) {
    // The length is at most n - 1, so the last byte is always NUL: with n = 8 a draw of 13 gives
    // five letters and three zeros. n must not be 0.
    const size_t length = size_t(rand15()) % n;
    for (size_t i = 0; i < n; ++i) v[i] = i < length ? char('A' + rand15() % 26) : 0;
  }
  void raw(const char*, void* v, size_t n) {
    for (size_t i = 0; i < n; ++i) static_cast<uint8_t*>(v)[i] = uint8_t(rand15());
  }
};

// Both ends are included: in_range(-1, 17) takes the draw % 19, so a remainder of 18 gives 17. A
// span above 32768 values would never reach its top.
int32_t in_range(int32_t low, int32_t high) { return low + rand15() % (high - low + 1); }

}  // namespace

tools::Bytes gameflow_file(const tools::StartState& start, bool bits, bool vars, const char* form) {
  tools::IffWriter w;
  w.begin_form(form);
  w.chunk("TEXT", tools::Bytes{4, 0, 0, 0, 0});
  if (bits) w.chunk("BITS", tools::write_start_bits(start));
  if (vars) w.chunk("VARS", tools::write_start_vars(start));
  w.end_form();
  return w.finish();
}

tools::StartState test_start() {
  tools::StartState s;
  s.flags = {19, 543};
  s.vars = {{16, 3}, {17, 1}, {20, -1}, {45, 1234}};
  return s;
}

INSTALL::INSTALL() {
  std::filesystem::create_directories(m_Dir.file("disc"));
  game_settings.install_path = m_Dir.path();
  game_settings.cd_path = m_Dir.file("disc");
  mem_init();
  write("GAMEFLOW.IFF", gameflow_file(test_start()));
  new_game();
  const tools::Bytes empty = tools::write_save_file(tools::capture_save_state(), "EMPTY");
  for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) write(save_file_name(slot), empty);
}

INSTALL::~INSTALL() { mem_shutdown(); }

// A file that cannot be read comes back as empty bytes, just like an empty file.
tools::Bytes INSTALL::read(const std::string& name) const { return tools::read_file(path(name)).value_or(tools::Bytes{}); }

std::vector<std::string> INSTALL::files() const {
  std::vector<std::string> names;
  // The "disc" directory is skipped and subdirectories are not entered. The order is the file
  // system's, so sort before comparing with a list.
  for (const auto& e : std::filesystem::directory_iterator(m_Dir.path()))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  return names;
}

std::vector<uint8_t> records_image() {
  // The buffer starts zeroed, so bytes that no record writer touches are equal in two images and
  // whole images can be compared.
  std::vector<uint8_t> image(SAVE_RECORDS_SIZE);
  for (int32_t n = 0; n < SAVE_CHUNK_COUNT; ++n) save_chunk_table[n].m_Write(image.data() + save_record_offset(n));
  return image;
}

void new_game() {
  init_new_game();
  reset_universe_records();
  reset_timed_events();
  GAME_CLOCK.set(0, 0);
}

tools::SaveState random_state(uint32_t seed) {
  srand15(seed);
  tools::SaveState s;
  tools::for_each_save_record(s, [](const char*, auto& record, auto list) {
    RANDOM_FILL fill;
    list(fill, record);
  });
  // From here on, fields the fill left at arbitrary values are narrowed. Adding or moving a draw
  // changes the values drawn after it for a given seed.
  s.gamevars[GAMEVAR_LOCATION] = in_range(0, 35);
  PLAYER_STATE& p = s.player;
  p.m_Location = in_range(0, 35);
  p.m_ShipType = in_range(-1, 17);
  p.m_HoldType = in_range(-1, 5);
  p.m_Wingman = in_range(-1, 25);
  p.m_CargoSlotsUsed = in_range(0, 10);
  for (int32_t& c : p.m_CargoCommodity) c = in_range(-1, 34);
  p.m_Rank = in_range(0, 15);
  for (MISSION_SLOT& slot : s.slots) slot.m_State = in_range(0, 3);
  for (MAIL_SLOT& m : s.mail) m.m_MissionSlot = int16_t(in_range(0, MISSION_SLOT_COUNT - 1));
  s.ships.m_Count = in_range(0, 19);
  for (EQUIPMENT_LIST& list : s.equipment.m_Lists) list.m_Count = in_range(0, 31);
  s.clock.m_Hundredths = in_range(0, 6000);
  s.clock.m_Minutes = in_range(0, 30000);
  s.timed.m_HourlyCount = in_range(0, 9);
  // LAND, MILE, CURR, NPLA, NREP, NDUR, GNEW, NUMS
  s.counters[2] = in_range(0, 259);
  s.counters[3] = in_range(0, 35);
  s.counters[4] = in_range(0, 29);
  // The duration starts at 1, not 0. Counters 0, 1, 6 and 7 keep their unrestricted values.
  s.counters[5] = in_range(1, 9);
  // Postings of every type, with values the board can show.
  for (BBS_POSTING& b : s.postings) {
    b.m_Type = in_range(POSTING_NONE, POSTING_MISSION);
    if (b.m_Type == POSTING_HOLD) b.m_Value = in_range(0, 5);
    if (b.m_Type == POSTING_WINGMAN) b.m_Value = in_range(0, 25);
    // Offer row 0 gives 72 and row 99 gives 468.
    if (b.m_Type == POSTING_MISSION) b.m_Value = 72 + 4 * in_range(0, 99);
  }
  for (int32_t& type : s.ships.m_Type) type = in_range(0, SHIP_TYPE_COUNT - 1);
  // The order must match the lists: equipment, missiles, guns. A mount may also be -1, while a
  // sale entry is always a real row.
  const int32_t rows[MOUNT_LIST_COUNT] = {EQUIPMENT_ROW_COUNT, MISSILE_ROW_COUNT, GUN_ROW_COUNT};
  for (int32_t c = 0; c < MOUNT_LIST_COUNT; ++c) {
    for (int32_t& item : s.equipment.m_Lists[c].m_Entry) item = in_range(0, rows[c] - 1);
    for (MOUNT_ENTRY& m : s.mounts.m_Lists[c]) m.m_Kind = in_range(-1, rows[c] - 1);
  }
  return s;
}

}  // namespace ves::test
