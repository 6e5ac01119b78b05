// The planet loop: one frame at a time the pointer, the scene's hot spots,
// the pad, the timed events, scene reloads, the drawing and the quit prompt;
// the attract demo when the player leaves the mouse alone in scene 2.
#pragma once

#include <cstdint>

// The idle demo: where the mouse was when the loop began, whether it has not
// moved more than 5 pixels since, and the clock's hundredths at which the
// demo may start (the hundredths when the loop began, plus 3000).
struct IDLE_DEMO_STATE {
  int16_t m_MouseX = 0;
  int16_t m_MouseY = 0;
  int16_t m_Idle = 0;
  int32_t m_DemoTime = 0;
};
extern IDLE_DEMO_STATE idle_demo;

// Remembers the mouse and the demo time; the player is idle.
void begin_planet_loop();
// One planet frame: 0 to go on, 1 when the loop ends (restart_flag set for a
// new pass, clear to quit).
int32_t planet_frame();

// Results of the quit prompt.
constexpr int32_t QUIT_PROMPT_STAY = 1;
constexpr int32_t QUIT_PROMPT_QUIT = 2;
// Asks game text 592 over a dimmed band and waits for Y or N (Y wins).
int32_t run_quit_prompt();

// Hands the screen to the pad; the scene is reloaded without its intro
// script afterwards.
void open_pad();
// One demo flight in the demo ship.
void run_attract_demo();
