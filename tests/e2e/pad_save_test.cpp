// Saving and loading on the pad as a player does it: a new game, the vendor
// droid's credits, the options page, a name typed into an empty slot and
// saved, then the slot loaded back; and the failures: a slot that cannot be
// written, a damaged slot, a settings file that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "run_support.h"
#include "tools/common/file_bytes.h"
#include "tools/common/run_command.h"

namespace {

using namespace e2e;

// A click at (x, y) on the scene: the pointer first into the bottom right
// corner, where the screen stops it, so that the move is the same from
// anywhere.
Script& scene_click(Script& s, int ms, int x, int y) {
  return s.at(ms, "mouse move 1000 1000")
      .at(ms + 20, "mouse move " + std::to_string(x - 639) + " " + std::to_string(y - 479))
      .at(ms + 100, "mouse down 0")
      .at(ms + 150, "mouse up 0");
}

Script& key(Script& s, int ms, int code) {
  return s.at(ms, "key " + std::to_string(code) + " down").at(ms + 50, "key " + std::to_string(code) + " up");
}

constexpr int KEY_P = 25, KEY_A = 30, KEY_B = 48, KEY_ENTER = 28, KEY_ESCAPE = 1;
// The pad puts the pointer at (320, 300) when it opens; moves from there.
const char* const TO_OPTIONS = "mouse move 8 80";         // (328, 380): the options tab
const char* const OPTIONS_TO_SAVE = "mouse move -28 -250";  // (300, 130): row 0
const char* const OPTIONS_TO_LOAD = "mouse move -28 -230";  // (300, 150): row 1
const char* const TO_SAVE_SLOT_3 = "mouse move 0 53";     // (300, 183): pad y 160
const char* const TO_LOAD_SLOT_3 = "mouse move 0 38";     // (300, 188): pad y 165
const char* const SLOT_TO_BUTTON = "mouse move 20 172";   // (320, 360): the Load button

std::string vdata_save(const fs::path& file) {
  return ves::tools::run_command(std::string(VES_OUT_DIR) + "/vdata save " + file.string()).out;
}

void expect_clean_run(const Result& r) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
}

TEST(PadSave, ANameTypedIntoAnEmptySlotIsSavedAndLoadedBack) {
  Install install;
  Script s;
  scene_click(s, 8000, 285, 385);  // the vendor droid: 5 credits
  key(s, 8600, KEY_P);
  s.click(11300, TO_OPTIONS)
      .click(12300, OPTIONS_TO_SAVE)
      .click(13300, TO_SAVE_SLOT_3)
      .shot(13700, "selected");  // "EMPTY" selected: no Save button
  key(s, 13800, KEY_ENTER);      // does nothing
  key(s, 14000, KEY_A);
  key(s, 14200, KEY_B);
  s.shot(14400, "typed");
  key(s, 14500, KEY_ENTER);
  s.shot(14700, "saved").click(16600, "mouse move 224 147");  // (524, 330): the ring
  scene_click(s, 19000, 285, 385);                           // 5 more, not saved
  key(s, 19500, KEY_P);
  s.click(22200, TO_OPTIONS)
      .click(23200, OPTIONS_TO_LOAD)
      .click(24200, TO_LOAD_SLOT_3)
      .click(24800, SLOT_TO_BUTTON)
      .click(25800, "mouse move 8 -320")  // (328, 40): the status tab
      .shot(26700, "status")
      .click(26800, "mouse move 196 290")  // the ring
      .at(29000, "close");
  const Result r = run_program(Launch{install.dir(), s.text(), {}, {}});
  expect_clean_run(r);
  EXPECT_EQ(r.err, "");
  expect_goldens(r, "pad_save_", {"selected", "typed", "saved", "status"});
  // Saved with the droid's first 5 credits; the status page after the load
  // shows them, not the 5 more taken since.
  const std::string listing = vdata_save(install.dir() / "GAME03.IFF");
  EXPECT_NE(listing.find("name \"AB\""), std::string::npos) << listing;
  EXPECT_NE(listing.find("credits 13505\n"), std::string::npos) << listing;
}

// A slot that cannot be written (a full disk, a refused directory) keeps the
// old file whole, leaves no other file, and the pad says it was not saved
// (it used to say "saved" whatever happened); the game goes on.
TEST(PadSave, ASlotThatCannotBeWrittenIsSaidNotSaved) {
  for (const char* fault : {"full", "denied"}) {
    SCOPED_TRACE(fault);
    Install install;
    const auto before = ves::tools::read_file((install.dir() / "GAME03.IFF").string());
    ASSERT_TRUE(before);
    // The sound layer's log may appear beside the saves: it is not theirs.
    const auto listing = [&] {
      std::vector<fs::path> names;
      for (const auto& e : fs::directory_iterator(install.dir()))
        if (e.path().filename() != "debug.txt") names.push_back(e.path());
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<fs::path> files = listing();
    Script s;
    key(s, 8600, KEY_P);
    s.click(11300, TO_OPTIONS).click(12300, OPTIONS_TO_SAVE).click(13300, TO_SAVE_SLOT_3);
    key(s, 14000, KEY_A);
    s.at(14400, std::string("fail write ") + fault);
    key(s, 14500, KEY_ENTER);
    s.shot(14700, "not_saved").click(16600, "mouse move 224 147").at(19000, "close");
    const Result r = run_program(Launch{install.dir(), s.text(), {}, {}});
    expect_clean_run(r);
    expect_goldens(r, "pad_save_", {"not_saved"});
    EXPECT_NE(r.err.find("GAME03.IFF: cannot be written: "), std::string::npos) << r.err;
    EXPECT_EQ(ves::tools::read_file((install.dir() / "GAME03.IFF").string()), before);
    EXPECT_EQ(listing(), files);
  }
}

// The options page writes GLOM.FIX only when it is left: a write failure
// injected before the switches are clicked is taken by that one write, which
// keeps the old file whole, says so, and leaves the new options in force for
// the run; without it the file holds them. A switch clicked twice is back
// where it was.
TEST(PadOptions, SwitchesAreWrittenWhenThePageIsLeft) {
  for (const bool fail : {true, false}) {
    SCOPED_TRACE(fail);
    Install install;
    const auto before = ves::tools::read_file((install.dir() / "GLOM.FIX").string());
    ASSERT_TRUE(before);
    Script s;
    if (fail) s.at(8000, "fail write full");
    key(s, 8600, KEY_P);
    s.click(11300, TO_OPTIONS)
        .click(12300, "mouse move -28 -212")  // (300, 168): vid trans
        .click(12900, "mouse move 0 0")
        .click(13500, "mouse move 0 72")      // (300, 240): space music
        .click(14100, "mouse move 224 90");   // the ring
    key(s, 17500, KEY_P);
    s.click(20300, "mouse move 8 80").shot(21200, "options").at(21300, "close");
    const Result r = run_program(Launch{install.dir(), s.text(), {}, {}});
    expect_clean_run(r);
    const auto after = ves::tools::read_file((install.dir() / "GLOM.FIX").string());
    ASSERT_TRUE(after);
    const std::string text(after->begin(), after->end());
    if (fail) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(r.err, "GLOM.FIX: cannot be written: No space left on device\n");
    } else {
      EXPECT_EQ(r.err, "");
      EXPECT_NE(text.find("vid trans 1\n"), std::string::npos) << text;
      EXPECT_NE(text.find("space music 0\n"), std::string::npos) << text;
    }
    // Either way the page shows space music off for the rest of the run.
    expect_goldens(r, "pad_options_", {"options"});
  }
}

// A slot the loader refuses (a save cut short) is listed with the name it
// holds; loading it changes nothing of the game and reloads no scene, and
// the pad says the slot is damaged (it used to answer as if loaded).
TEST(PadSave, ADamagedSlotIsSaidNotLoaded) {
  Install install;
  auto save = ves::tools::read_file(std::string(VES_DEMO_DIR) + "/saves/GAME00.IFF");
  ASSERT_TRUE(save);
  save->resize(save->size() / 2);
  ASSERT_TRUE(ves::tools::write_file((install.dir() / "GAME03.IFF").string(), *save));
  Script s;
  key(s, 2100, KEY_ESCAPE);  // the title lists the slot: a new game
  key(s, 9500, KEY_P);
  s.click(12200, TO_OPTIONS)
      .click(13200, OPTIONS_TO_LOAD)
      .click(14200, TO_LOAD_SLOT_3)
      .click(14800, SLOT_TO_BUTTON)
      .shot(15100, "not_loaded")
      .click(16000, "mouse move 204 -30")    // the ring: back to the options
      .click(17300, "mouse move -196 -290")  // the status tab
      .shot(18200, "status_new")
      .at(18300, "close");
  const Result r = run_program(Launch{install.dir(), s.text(), {}, {}});
  expect_clean_run(r);
  EXPECT_NE(r.err.find("GAME03.IFF"), std::string::npos) << r.err;
  // The new game's credits: nothing was loaded.
  expect_goldens(r, "pad_save_", {"not_loaded", "status_new"});
}

}  // namespace
