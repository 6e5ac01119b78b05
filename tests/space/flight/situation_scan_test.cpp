// The situation scan on a world of placed objects: base, hostile and
// encounter counts, the threat, the attacker's and planet's music variables,
// and the bound controllers re-sent only when they change.
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "game/state/game_state.h"
#include "space/flight/situation_scan.h"
#include "tests/engine/sound/fake_ail.h"
#include "tests/space/world/world_fixture.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/sound/midi_writer.h"
#include "tools/writers/sound/music_script.h"
#include "tools/writers/sound/music_writer.h"

namespace {

// Both slots lie above slot 29, where a hostile ship is not counted.
constexpr int32_t PLAYER = 31, OTHER = 40;
// The scan takes types below 19 for bases, apart from the stellar body, so BASE and FIGHTER lie on
// either side of that border.
constexpr int16_t FIGHTER = 19, BASE = 11, STELLAR = 17, HOSTILE_CLAN = 4, FRIENDLY_CLAN = 1;

// Starts with the player alone in the world. Tests put objects straight into chosen slots, because
// the result can depend on slot order. The globals set here outlive a test and would otherwise
// carry over.
class ScanTest : public ves::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    world->m_PlayerObject = PLAYER;
    place(PLAYER, FIGHTER, 0.0f, 0.0f, 0.0f).m_Clan = FRIENDLY_CLAN;
    departure_location = -1;
    game_settings = GAME_SETTINGS{};
  }
  // Fills a slot with an identified, friendly ship that targets nobody, which adds nothing to the
  // hostile, attacker or mystery values. The reference returned lets a test change the one field
  // it is about.
  SPACE_OBJECT& place(int32_t slot, int16_t type, float x, float y, float z, int16_t clan = FRIENDLY_CLAN) {
    SPACE_OBJECT& o = object(slot);
    o.m_Type = type;
    o.m_Loc = 1;
    o.m_Clan = clan;
    o.m_fIdentified = 1;
    o.m_Target = -1;
    o.m_pPosition[0] = x, o.m_pPosition[1] = y, o.m_pPosition[2] = z;
    return o;
  }
};

TEST_F(ScanTest, WithoutAnObjectBelowType19ThereIsNoBase) {
  place(OTHER, FIGHTER, 100.0f, 0.0f, 0.0f);
  place(OTHER + 1, STELLAR, 50.0f, 0.0f, 0.0f);  // the stellar body is no base
  scan_flight_situation(world.get());
  EXPECT_EQ(world->m_NearestBase, -1);
  // Without a base the distance is this fixed far value.
  EXPECT_EQ(world->m_BaseDistance, 10666.0f);
  // The last base in slot order wins, not the nearest.
  place(3, BASE, 10.0f, 0.0f, 0.0f);
  // Slot 5 is twenty times as far away as slot 3 and still replaces it.
  place(5, BASE, 200.0f, 0.0f, 0.0f);
  scan_flight_situation(world.get());
  EXPECT_EQ(world->m_NearestBase, 5);
  EXPECT_EQ(world->m_BaseDistance, 200.0f);
}

// For a single hostile the expected threat fits 127 x (1024 - distance) / 1024, with the fraction
// dropped: 512 gives 63.5, so 63. At 2000 the result is negative and is held at 0.
TEST_F(ScanTest, HostileShipsCountAndRaiseTheThreat) {
  struct CASE {
    const char* what;
    int32_t slot;
    float distance;
    int16_t clan;
    int32_t hostiles, threat;
  };
  const CASE cases[] = {
      {"one hostile at 512", OTHER, 512.0f, HOSTILE_CLAN, 1, 63},
      {"alone at 2000: a negative share, held at 0", OTHER, 2000.0f, HOSTILE_CLAN, 1, 0},
      {"a friend", OTHER, 100.0f, FRIENDLY_CLAN, 0, 0},
      {"a hostile in slot 29 never counts", FIRST_SHIP_SLOT, 100.0f, HOSTILE_CLAN, 0, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    place(c.slot, FIGHTER, 0.0f, 0.0f, -c.distance, c.clan);
    scan_flight_situation(world.get());
    EXPECT_EQ(world->m_HostileCount, c.hostiles);
    EXPECT_EQ(world->m_MusicThreat, c.threat);
    // Holds for slot 29 too: a ship there is an encounter, though it is never counted as hostile.
    EXPECT_EQ(world->m_EncounterCount, 1);
    // Frees the slot, so that the next case sees only its own ship.
    object(c.slot).m_Type = 0;
  }
}

TEST_F(ScanTest, ClanThreeIsHostileOnlyWhileItsRelationIsAtLeastOne) {
  place(OTHER, FIGHTER, 0.0f, 0.0f, -100.0f, 3);
  scan_flight_situation(world.get());
  EXPECT_EQ(world->m_HostileCount, 0);
  // The row is the ship's clan and the column the player's. 1 is the smallest relation that makes
  // the ship hostile, and the scan has to read it afresh, since nothing else changes between the
  // two calls.
  world->m_ClanRelations[3][FRIENDLY_CLAN] = 1;
  scan_flight_situation(world.get());
  EXPECT_EQ(world->m_HostileCount, 1);
  EXPECT_TRUE(is_hostile(world.get(), object(OTHER)));
}

TEST_F(ScanTest, TheWingmanAndTheHoldAreNoEncounters) {
  // The three ships are alike, so only their slots can tell the wingman and the hold from the one
  // that counts: 3 - 2 = 1.
  place(OTHER, FIGHTER, 0.0f, 0.0f, -100.0f);
  place(OTHER + 1, FIGHTER, 0.0f, 0.0f, -100.0f);
  place(OTHER + 2, FIGHTER, 0.0f, 0.0f, -100.0f);
  world->m_WingmanObject = OTHER;
  world->m_HoldObject = OTHER + 1;
  scan_flight_situation(world.get());
  EXPECT_EQ(world->m_EncounterCount, 1);
}

TEST_F(ScanTest, TheAttackerSetsItsCloseness) {
  scan_flight_situation(world.get());
  EXPECT_EQ(world->m_MusicAttackerNear, 0);
  EXPECT_EQ(world->m_MusicAttackerLoud, 0);
  // 64 is the height's resting value, in the middle of 0 to 127; an attacker above pulls it down
  // towards 0.
  EXPECT_EQ(world->m_MusicAttackerHeight, 64);
  // The ship is of a friendly clan, so it is its target, the player's slot, that makes it the
  // attacker.
  place(OTHER, FIGHTER, 0.0f, 512.0f, 0.0f).m_Target = PLAYER;  // above the player
  scan_flight_situation(world.get());
  EXPECT_EQ(world->m_MusicAttackerNear, 55);
  EXPECT_EQ(world->m_MusicAttackerLoud, 51);
  EXPECT_EQ(world->m_MusicAttackerHeight, 0);
}

TEST_F(ScanTest, TheMysteryFollowsAnUnidentifiedShipOneStepAFrame) {
  place(OTHER, FIGHTER, 0.0f, 0.0f, -100.0f).m_fIdentified = 0;
  // The goal is set at once, but the value moves one step a scan: three scans reach 3, and the
  // fourth, with the goal back at 0, gives 2.
  for (int i = 0; i < 3; ++i) scan_flight_situation(world.get());
  EXPECT_EQ(world->m_MusicMysteryGoal, 80);
  EXPECT_EQ(world->m_MusicMystery, 3);
  object(OTHER).m_Clan = HOSTILE_CLAN;  // a threat silences it
  scan_flight_situation(world.get());
  EXPECT_EQ(world->m_MusicMysteryGoal, 0);
  EXPECT_EQ(world->m_MusicMystery, 2);
}

TEST_F(ScanTest, TheNearestBackdropPlanetByQuickDistance) {
  KIT_ACTOR* camera = kit_actor_allocate(KIT_ACTOR_CAMERA);
  world->m_pBackdropCamera = camera;
  // Row 3 of the matrix holds the camera's position. With the camera at x = 5, the planet at x =
  // 25 is 20 away and the others 100.
  camera->m_Matrix.m[3][0] = 5.0f;
  float far_planet[3] = {5.0f, 0.0f, 100.0f};
  float near_planet[3] = {25.0f, 0.0f, 0.0f};  // D = 20
  for (BACKDROP_PLANET& b : world->m_Backdrop) b.m_pPosition = far_planet;
  world->m_Backdrop[4].m_pPosition = near_planet;
  scan_flight_situation(world.get());
  EXPECT_EQ(world->m_NearestPlanet, 4);
  EXPECT_EQ(world->m_PlanetDistance, 20.0f);
  EXPECT_EQ(world->m_MusicPlanet, 42);
  // The world keeps a pointer to this array, so the new position is seen without setting it again.
  // The true distance of (0, 8, 8) is about 11.3; the quick one is 8 plus a quarter of the other
  // 8.
  near_planet[0] = 5.0f, near_planet[1] = 8.0f, near_planet[2] = 8.0f;  // D = 8 + 2
  scan_flight_situation(world.get());
  EXPECT_EQ(world->m_PlanetDistance, 10.0f);
  EXPECT_EQ(world->m_MusicPlanet, 0);
  // The pointers lead to arrays local to this test, so they are cleared before those go out of
  // scope.
  for (BACKDROP_PLANET& b : world->m_Backdrop) b.m_pPosition = nullptr;
  kit_actor_free(camera);
}

TEST_F(ScanTest, TheJumpCountdownRunsDownByTheFrameTime) {
  world->m_JumpCountdown = 5;
  world->m_FrameTime = 3;
  scan_flight_situation(world.get());
  EXPECT_EQ(world->m_JumpCountdown, 2);
  // 2 - 3 would be -1; the countdown stops at 0.
  scan_flight_situation(world.get());
  EXPECT_EQ(world->m_JumpCountdown, 0);
}

TEST_F(ScanTest, BoundControllersAreSentOnlyWhenTheyChange) {
  using namespace ves::tools;
  fake_ail::reset();
  ScratchDir dir;
  MIDI_TRACK t;
  t.note(0, 0, 60, 100, 96);
  MUSIC_FILE_SOURCE source;
  source.tracks = {write_midi_file({t}, 96)};
  source.scripts = {assemble_music_script("track 1\ncontrol 9 7 0 bind 0 10\ncontrol 0 10 64 bind 4 10\nstart\n").words,
                    assemble_music_script("track 1\nstart\n").words};
  dir.write("MUSIC.IFF", write_music_iff(source));
  ASSERT_EQ(audio_open("", 1, 8, 0), 0);
  load_music("music.iff", 128);
  play_music_cue(0);
  // The script names its variables by number, and these calls tie 0 and 4 to fields of the world.
  // That is how a scan's result reaches a controller.
  bind_music_variable(0, &world->m_MusicThreat);
  bind_music_variable(4, &world->m_MusicAttackerHeight);
  game_settings.m_GlobalSound = game_settings.m_SpaceMusic = 1;
  std::vector<fake_ail::MESSAGE>& sent = fake_ail::state().messages;
  // Drops whatever starting the cue has sent, so the counts below are the scans' own.
  sent.clear();
  place(OTHER, FIGHTER, 0.0f, 0.0f, -512.0f, HOSTILE_CLAN);
  scan_flight_situation(world.get());
  ASSERT_EQ(sent.size(), 1u);  // the threat; the height stays 64
  // 0xB9 is a MIDI control change on channel 9. With controller 7 it is the script's first line,
  // which is bound to the threat, now 63.
  EXPECT_EQ(sent[0].status, 0xB9);
  EXPECT_EQ(sent[0].data_1, 7);
  EXPECT_EQ(sent[0].data_2, 63);
  scan_flight_situation(world.get());
  EXPECT_EQ(sent.size(), 1u);
  // 127 x (1024 - 768) / 1024 = 31.75, so the threat falls to 31 and one message is sent.
  object(OTHER).m_pPosition[2] = -768.0f;
  scan_flight_situation(world.get());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].data_2, 31);
  game_settings.m_SpaceMusic = 0;  // the music option off: nothing is refreshed
  // Back at 512 the threat would be 63 again, a change from the 31 last sent, so an unchanged
  // count shows that the option stops the sending.
  object(OTHER).m_pPosition[2] = -512.0f;
  scan_flight_situation(world.get());
  EXPECT_EQ(sent.size(), 2u);
  // Unloaded while the audio is still open, and before the world that the bound variables point
  // into goes away.
  unload_music();
  audio_close();
  fake_ail::reset();
}

}  // namespace
