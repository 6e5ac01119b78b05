// The game thread: it builds the heaps, runs passes from the title screen
// and, inside a pass, the planet loop frame by frame until the player quits;
// a death in space or the attract demo starts the next pass.
#pragma once

#include <cstdint>

struct SHAPE_FILE;

// Game-flow requests: plain counters that any part raises and the planet
// loop takes.
extern int16_t restart_flag;         // ends the pass (death in flight, the attract demo)
extern int16_t scene_reload_flag;    // loads the scene of gamevars 16 and 17 again
extern int16_t skip_intro_flag;      // the next reload skips the scene's INTR script
extern int16_t redraw_request_flag;  // a click script asks for a full redraw
extern int16_t title_shown_flag;     // 1 once the title screen has been shown
extern int16_t logo_played_flag;     // the logo movie ran in this pass
// Movie brightness in per cent: 100 at the start of each pass, changed by
// the movie front end.
extern int32_t movie_brightness;
// The label of the hovered scene object, or null.
extern const char* hover_label;

// Held per pass, from GAMEFLOW.IFF form INIT: the pointer shapes (MOUS) and
// the label brackets (BEND).
extern SHAPE_FILE* cursor_shapes;
extern SHAPE_FILE* bracket_shapes;

// The thread's body. Returns 0 after raising quit_flag.
int32_t game_thread_main(void* context);

// The steps of a pass, in order.
// Flags, ISETS.IFF, the start state, GAMEFLOW.IFF's resources, audio and
// music, a black palette and the disc in the drive.
void begin_pass();
// The pointer, brackets, fonts and texts of GAMEFLOW.IFF form INIT; a missing
// chunk ends the program naming it.
void load_gameflow_resources();
void free_gameflow_resources();
// The logo movie, when the title screen has not been shown yet in this run
// and disc 1 is in the drive.
void play_logo_if_due();
// A new game: disc 1, the clock and the timed events from 0, the intro
// movies.
void start_new_game();
// The scene of gamevars 16 and 17, faded in.
void enter_first_scene();
// What a pass holds, freed before the next pass.
void end_pass();
