/*
 * Runs the game from heap set-up to shutdown. game_thread_main prepares what lasts the whole run,
 * then loops over passes: begin_pass loads the resources, the title screen's result chooses
 * between quitting, a new game and going straight to the scene, and planet_frame is called until
 * it returns nonzero. A raised restart_flag then leads through end_pass into another pass, while a
 * clear one leads to end_thread, which frees the pass and the run together. The flags defined here
 * carry requests between the planet loop, take-off and the pass code.
 */
#include "game/flow/game_thread.h"

#include "engine/core/directories.h"
#include "engine/core/disc_prompt.h"
#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/core/program.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/data/bigfile.h"
#include "engine/data/iff_packed.h"
#include "engine/gfx/palette.h"
#include "engine/input/mouse.h"
#include "engine/memory/memory.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "game/flow/game_objects.h"
#include "game/flow/texts/game_texts.h"
#include "game/flow/chunk_loads.h"
#include "game/flow/planet_loop.h"
#include "game/flow/planet_screen.h"
#include "game/flow/test_hooks.h"
#include "game/flow/timed_events.h"
#include "game/flow/title/title.h"
#include "game/scenes/game_fonts.h"
#include "game/scenes/location_sets.h"
#include "game/scenes/scenes.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"
#include "space/ai/strategies.h"
#include "space/world/space_world.h"
#include "movie/play_movie.h"
#include "platform/os/process.h"
#include "space/resources/space_resources.h"

int16_t restart_flag = 0;
int16_t scene_reload_flag = 0;
int16_t skip_intro_flag = 0;
int16_t redraw_request_flag = 0;
int16_t title_shown_flag = 0;
int16_t logo_played_flag = 0;
int32_t movie_brightness = 100;
const char* hover_label = nullptr;
SHAPE_FILE* cursor_shapes = nullptr;
SHAPE_FILE* bracket_shapes = nullptr;

namespace {

constexpr const char* GAMEFLOW_FILE = "GAMEFLOW.IFF";
constexpr const char* ISETS_FILE = "ISETS.IFF";
constexpr const char* MUSIC_FILE = "music.iff";
constexpr int MUSIC_VOLUME = 80;
constexpr int AUDIO_VOICES = 8;
constexpr IFF_ID ID_INIT = ves::make_id("INIT");

void install_dir() { change_dir(game_settings.install_path.c_str()); }
void cd_dir() { change_dir(game_settings.cd_path.c_str()); }

// Blackens entries 0-254; entry 255 is not touched.
void black_palette() {
  const uint8_t black[3] = {0, 0, 0};
  for (int32_t i = 0; i < 255; ++i) set_palette_entry(i, black);
  commit_palette();
}

void require_mouse() {
  if (mouse_init() != 0) fatal_error("Mouse not found");
}

// The archive's open failures end the program as a missing file does.
void open_isets() {
  if (isets_reader.iff_open_archive(ISETS_FILE)) return;
  if (isets_reader.m_ArchiveStatus == BIGF_CANNOT_OPEN) iff_fatal("Open failed on file: %s\n", ISETS_FILE);
  iff_fatal("Bad archive (status %d): %s\n", isets_reader.m_ArchiveStatus, ISETS_FILE);
}

// A negative result means no game disc was recognised, so the player is asked for one with -1
// instead of a disc number.
void find_disc() {
  const int32_t disc = disc_in_drive();
  if (disc >= 0)
    current_disc = int16_t(disc);
  else
    prompt_for_disc(-1);
}

// Voices stop before the sound bank they may be playing from is freed, and the heaps go last
// because the calls before still give memory back to them. This also frees what end_pass would
// have freed, since a quit leaves the loop without calling it.
void end_thread() {
  stop_all_voices();
  close_space_resources();
  free_scene_sound_bank();
  free_screen_buffers();
  free_gameflow_resources();
  unload_music();
  audio_close();
  isets_reader.iff_close_archive();
  free_scene();
  free_inflate();
  mem_shutdown();
}

}  // namespace

// Each chunk is searched from the start of form INIT, so the order of the chunks in the file does
// not matter. GAMEFLOW_FILE is a bare name, hence the change to the install directory first.
void load_gameflow_resources() {
  install_dir();
  IFF_FILE& f = gameflow_reader;
  f.iff_open_read(GAMEFLOW_FILE);
  if (!f.iff_find_form(ID_INIT, iff_form_from_start())) fatal_error("ID_INIT not found");
  ves::require_chunk(&f, ves::make_id("MOUS"));
  cursor_shapes = ves::load_lz_shape_set(&f);
  build_standard_remap();
  use_standard_remap();
  ves::require_chunk(&f, ves::make_id("BEND"));
  bracket_shapes = ves::load_lz_shape_set(&f);
  load_game_fonts(&f);
  ves::require_chunk(&f, ves::make_id("TEXT"));
  game_texts = load_text_table(&f);
  ves::require_chunk(&f, ves::make_id("TXT3"));
  label_texts = load_text_table(&f);
  f.iff_close();
}

void free_gameflow_resources() {
  free_text_table(game_texts);
  free_text_table(label_texts);
  // Pointers are cleared after the free so that nothing keeps the address of a table from an
  // earlier pass.
  game_texts = label_texts = nullptr;
  mem_free(cursor_shapes);
  mem_free(bracket_shapes);
  cursor_shapes = bracket_shapes = nullptr;
  free_game_fonts();
}

// Resets the state before loading: the new game and the universe records come first, since
// copy_clan_relations and update_universe work on the state they leave.
void begin_pass() {
  movie_brightness = 100;
  skip_intro_flag = restart_flag = scene_reload_flag = logo_played_flag = 0;
  install_dir();
  open_isets();
  init_new_game();
  reset_universe_records();
  copy_clan_relations(&space_world);
  update_universe(&universe_reader);
  load_gameflow_resources();
  audio_open(game_settings.install_path.c_str(), 1, AUDIO_VOICES, 0);
  // The music file is named without a path, so the install directory has to be current again
  // whatever audio_open left.
  install_dir();
  load_music(MUSIC_FILE, MUSIC_VOLUME);
  black_palette();
  require_mouse();
  find_disc();
}

void play_logo_if_due() {
  // The attract demo clears title_shown_flag, so the logo can play again in the pass after it;
  // after a death the flag is still 1 and the logo is skipped.
  if (title_shown_flag != 0 || current_disc != 1) return;
  prompt_for_disc(1);
  play_movie("movies\\tarnel.tgv", 1, 0);
  logo_played_flag = 1;
  fade_palette_out();
  clear_front_surface();
}

// Plays the opening movies in sequence, fading out between them, and leaves the CD directory
// current.
void start_new_game() {
  prompt_for_disc(1);
  GAME_CLOCK.set(0, 0);
  reset_timed_events();
  // The logo is not repeated when play_logo_if_due has already shown it in this pass.
  if (!logo_played_flag) {
    play_movie("movies\\tarnel.tgv", 1, 1);
    fade_palette_out();
  }
  const int32_t aborted = play_movie("movies\\1_s.tgv", 1, 0);
  fade_palette_out();
  // A nonzero result from the first movie skips both the credits and the second part; a nonzero
  // result from the credits skips only the second part. The landing movie plays in either case.
  if (!aborted && !play_movie("movies\\credit_s.tgv", 0, 0)) {
    play_movie("movies\\2_s.tgv", 0, 1);
    fade_palette_out();
  }
  play_movie("movies\\hermes_l.tgv", 1, 1);
  cd_dir();
}

// Draws the first picture in the order the planet loop relies on: the background, the objects over
// it, then the label bar saved while no label is on it.
void enter_first_scene() {
  use_standard_remap();
  free_scene_sound_bank();
  stop_ambients();
  load_scene(location_set_member(gamevars[GAMEVAR_LOCATION]), gamevars[GAMEVAR_SCENE]);
  require_mouse();
  mouse_warp(320, 240);
  run_intro_script();
  show_background();
  animate_objects();
  save_label_bar();
  // The palette is black while the finished frame is presented, so the picture appears only
  // through the fade.
  black_palette();
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  fade_to_palette(&screen_bitmap, scene_palette);
}

void end_pass() {
  free_scene_sound_bank();
  free_scene();
  free_gameflow_resources();
  unload_music();
  audio_close();
  isets_reader.iff_close_archive();
}

int32_t game_thread_main(void*) {
  game_thread_hook();
  // Without heaps nothing of the game can run: say so instead of leaving a
  // blank screen that never ends.
  if (mem_init() != 1) fatal_error("Cannot build the memory heaps (20 heaps of 32 KB to 9 MB)");
  init_inflate();
  srand15(ves::os::random_seed());
  alloc_screen_buffers();
  title_shown_flag = 0;
  // A starting value only: find_disc replaces it with the drive's disc when one is recognised.
  current_disc = 1;
  run_test_hooks();

  for (;;) {
    begin_pass();
    play_logo_if_due();
    const int32_t title = do_load_scr();
    title_shown_flag = 1;
    if (title == TITLE_QUIT) break;
    if (title == TITLE_NEW_GAME) start_new_game();
    enter_first_scene();
    begin_planet_loop();
    // Each call is one frame; the loop has no body because planet_frame does the waiting and
    // drawing itself.
    while (!planet_frame()) {
    }
    if (!restart_flag) break;
    end_pass();
  }

  end_thread();
  game_thread_hook();
  quit_flag.exchange(1);
  return 0;
}
