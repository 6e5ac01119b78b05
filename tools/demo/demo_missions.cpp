// The demo's mission files in the install directory: missionm.iff from its
// source (sources/missions_m.txt), missionr.iff with the encounter families
// 4 x k (k 1-16) and mission0.iff-mission9.iff with the bulletin board's
// hundred families (scripts 72-468 in steps of 4), made from a few
// templates. The step then checks that every mission a demo scene script or
// a plot row the demo can reach names is in its file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "game/flow/timed_events.h"
#include "game/script/mission_script.h"
#include "game/state/mission_offers.h"
#include "tools/common/file_bytes.h"
#include "tools/common/table_source.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/scenes/demo_choices.h"
#include "tools/writers/game/mission_writer.h"

namespace {

using ves::tools::MissionFile;

[[noreturn]] void fail(const std::string& what, const std::string& why) {
  std::fprintf(stderr, "make_demo: %s: %s\n", what.c_str(), why.c_str());
  std::exit(1);
}

std::string source_text(const std::string& name) {
  const auto bytes = ves::tools::read_file(std::string(VES_DEMO_SOURCES) + "/" + name);
  if (!bytes) fail(name, "cannot be read");
  return std::string(bytes->begin(), bytes->end());
}

MissionFile assemble(const std::string& what, const std::string& source) {
  std::string error;
  auto file = ves::tools::assemble_missions(source, &error);
  if (!file) fail(what, error);
  return *file;
}

// An encounter in flight: raiders of rising strength close in at once.
std::string encounter_script(int32_t k) {
  std::string s;
  ves::tools::append_format(s, "script %d\n", 4 * k);
  s += "  objective \"Raiders are closing in: drive them off.\"\n";
  s += "  success \"The raiders are beaten off. Their bounty is yours.\"\n";
  s += "  failure \"The raiders got away.\"\n";
  s += "  system current\n";
  ves::tools::append_format(s, "  ship type 90 strategy 53 at 0 %d -40 target player clan 4\n", k);
  s += "  counter event 1 value 0 needs 1 kind met\n";
  if (k > 8) s += "  copies 1 offset 4 0 2\n";
  s += "  spawn\n";
  ves::tools::append_format(s, "  reward %d 0\n", 100 * k);
  s += "  message 1 0\n  release jump\n  follow-up free free\n  end\n";
  return s;
}

// A number with "," between groups of three digits.
std::string grouped(int32_t v) {
  std::string s = std::to_string(v);
  for (int i = int(s.size()) - 3; i > 0; i -= 3) s.insert(size_t(i), ",");
  return s;
}

// A board mission of offer row r in one of three forms: a raider at a nav
// point, a courier at a planet, a convoy trader to see to a base.
std::string board_script(int32_t r) {
  std::string s;
  ves::tools::append_format(s, "script %d\n", (MISSION_OFFER_FIRST_SCRIPT + 4 * r - RANDOM_MISSION_SCRIPTS) %
                                                  BOARD_SCRIPTS_PER_FILE);
  const int32_t reward = mission_offer_table[r].m_Reward;
  const std::string credits = grouped(reward);
  switch (r % 3) {
    case 0:
      ves::tools::append_format(s, "  offer \"A raider preys on the traffic at {nav p0}{jumps}. %s credits for it.\"\n",
                                credits.c_str());
      s += "  objective \"Destroy the raider at {nav p0}{jumps}.\"\n";
      s += "  success \"The raider at {nav p0} is destroyed. Payment follows.\"\n";
      s += "  failure \"The raider escaped.\"\n";
      s += "  system p0\n  ship type 90 strategy 53 at 0 0 0 clan 4\n";
      s += "  counter event 1 value 0 needs 1 kind met\n";
      break;
    case 1:
      ves::tools::append_format(s, "  offer \"A courier waits at {planet p3}{jumps}. %s credits to meet it.\"\n",
                                credits.c_str());
      s += "  objective \"Meet the courier at {planet p3}{jumps}.\"\n";
      s += "  success \"The courier at {planet p3} is met. Payment follows.\"\n";
      s += "  failure \"The courier gave up waiting.\"\n";
      s += "  system p3\n  ship type 27 strategy 51 at 40 0 -40 clan 2\n";
      s += "  counter event 6 value 0 needs 1 kind met\n";
      break;
    default:
      ves::tools::append_format(s, "  offer \"A convoy trader needs a guard at {base p5}{jumps}. %s credits.\"\n",
                                credits.c_str());
      s += "  objective \"Guard the convoy trader at {base p5}{jumps}.\"\n";
      s += "  success \"The convoy reached {base p5} safely. Payment follows.\"\n";
      s += "  failure \"The convoy trader was lost.\"\n";
      s += "  system p5\n  ship type 27 strategy 51 at -30 0 30 clan 2\n";
      s += "  counter event 6 value 0 needs 1 kind met\n";
      s += "  counter event 1 value 0 needs 0 kind failed\n";
      break;
  }
  ves::tools::append_format(s, "  reward %d 0\n  message 1 1\n  landings 6\n  follow-up free free\n  end\n", reward);
  return s;
}

// The script numbers of a scene source's mission instructions, with their
// slots: `mission N` (slot 0), `story mission N` (slot 1), `mission now N
// slot S`.
void named_missions(const std::string& text, std::vector<std::pair<int32_t, int32_t>>* out) {
  static const std::regex pattern(R"((story )?mission (now )?(-?\d+)( slot (\d+))?)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const int32_t n = std::atoi(m[3].str().c_str()) * 4;
    const int32_t slot = m[2].matched ? std::atoi(m[5].str().c_str()) : m[1].matched ? 1 : 0;
    out->push_back({n, slot});
  }
}

void write_missions(const ves::demo::Paths& paths) {
  MissionFile files[MISSION_FILE_COUNT];
  files[0] = assemble("missions_m.txt", source_text("missions_m.txt"));
  std::string encounters;
  for (int32_t k = 1; k <= 16; ++k) encounters += encounter_script(k);
  files[1] = assemble("missionr.iff", encounters);
  std::string board[10];
  for (int32_t r = 0; r < MISSION_OFFER_COUNT; ++r)
    board[(MISSION_OFFER_FIRST_SCRIPT + 4 * r - RANDOM_MISSION_SCRIPTS) / BOARD_SCRIPTS_PER_FILE] += board_script(r);
  for (int32_t f = 0; f < 10; ++f) files[2 + f] = assemble(mission_file_table[2 + f], board[f]);
  for (int32_t f = 0; f < MISSION_FILE_COUNT; ++f)
    ves::tools::write_file(paths.install + "/" + mission_file_table[f], ves::tools::write_mission_file(files[f]));

  // Every mission a scene script names, and every plot row whose gamevar a
  // scene script sets to the row's value, is in its file.
  std::vector<std::pair<int32_t, int32_t>> named;
  std::string scenes;
  for (const auto& e : std::filesystem::directory_iterator(VES_DEMO_SOURCES)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("sets_", 0) == 0 || name.rfind("isets", 0) == 0) scenes += source_text(name);
  }
  scenes += ves::demo::choice_scripts();
  named_missions(scenes, &named);
  scenes += source_text("gameflow_start.txt");
  for (const PLOT_TRIGGER& row : plot_trigger_table) {
    if (row.m_Event < 0) continue;
    const std::regex sets("var " + std::to_string(row.m_Gamevar) + " " + std::to_string(row.m_Value) + "\\b");
    if (std::regex_search(scenes, sets)) named.push_back({(row.m_Event % 500) * 4, 1});
  }
  for (const auto& [n, slot] : named) {
    const MISSION_SCRIPT_PLACE p = mission_script_place(n, slot);
    if (p.m_File >= MISSION_FILE_COUNT || p.m_Index < 0 || size_t(p.m_Index) >= files[p.m_File].scripts.size() ||
        ves::tools::empty_mission_script(files[p.m_File].scripts[size_t(p.m_Index)]))
      fail(mission_file_table[std::min(p.m_File, MISSION_FILE_COUNT - 1)],
           "no script " + std::to_string(n) + " for slot " + std::to_string(slot) + ", which a demo script names");
  }
}

}  // namespace

DEMO_STEP(missions, "missions", write_missions);
