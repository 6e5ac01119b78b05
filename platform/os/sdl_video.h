// Inside the platform: SDL's video and event side, used on the main thread
// only. Every call does nothing while SDL video is not started (headless).
#pragma once

struct SDL_Window;

namespace ves::os::sdl {

// Starts SDL video, events and joysticks; false when no display can be
// opened.
bool start_video();
bool video_started();

// The game window: desktop full screen, or with VESSARION_WINDOWED=1 a
// window twice the size of the picture.
bool create_window(const char* title);
void hide_window();
void hide_cursor();
SDL_Window* window();

// Takes in SDL's events: window close and focus become messages, keys,
// mouse and joystick feed the input state. Then lets the display show a
// changed picture.
void gather_events();

// The display's refresh, called at the end of gather_events.
void set_refresh(void (*refresh)());

// Number of joysticks SDL sees.
int joystick_count();

}  // namespace ves::os::sdl
