// Choice-scene members from fuzzed bytes: the first two bytes are the
// choice id, the rest the member HERM_TF.IFF of ISETS.IFF, opened as opcode
// 0x0004 does at location 0 with Enter pressed, so that the first answer is
// taken. The scene runs or ends through a named fatal exit (caught here).
// Its scripts run with the fuzz table, in which a choice scene from an
// answer is answered likewise, a few deep.
#include <cstdint>

#include "engine/data/byte_order.h"
#include "game/script/script.h"
#include "tests/fuzz/planet/planet_side.h"
#include "tools/writers/containers/bigf_writer.h"

namespace {

constexpr int32_t SCAN_ENTER = 28;
constexpr int32_t MOST_NESTED = 3;
int32_t g_depth = 0;

struct NESTED {
  NESTED() { ++g_depth; }
  ~NESTED() { --g_depth; }
};

int32_t answered_choice(SCRIPT_CURSOR& c) {
  if (g_depth >= MOST_NESTED) return ves::fuzz::takes_choice_operand(c);
  NESTED nested;
  key_state.m_Pressed[SCAN_ENTER] = 1;
  return op_choice_scene(c);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ves::fuzz::start_planet_side();
  ves::fuzz::use_fuzz_opcodes({{ves::fuzz::TOKEN_CHOICE, answered_choice}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  ves::fuzz::PLANET_SIDE& side = ves::fuzz::start_planet_side();
  const std::vector<uint8_t> archive = ves::tools::bigf_archive({{"HERM_TF.IFF", {data + 2, data + size}}});
  side.m_pInstall->write("ISETS.IFF", archive.data(), archive.size());
  uint8_t script[6];
  ves::write_le16(script, ves::fuzz::TOKEN_CHOICE);
  script[2] = data[0];
  script[3] = data[1];
  ves::write_le16(script + 4, SCRIPT_END_TOKEN);
  ves::fuzz::play_input(side, [&] {
    change_dir(game_settings.install_path.c_str());
    if (!isets_reader.iff_open_archive("ISETS.IFF")) return;
    gamevars[GAMEVAR_LOCATION] = 0;
    run_script(script);
  });
  return 0;
}
