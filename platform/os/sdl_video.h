// Inside the platform: SDL's video and event side, used on the main thread
// only. Every call does nothing while SDL video is not started (headless).
#pragma once

#include <cstdint>

struct SDL_Window;

namespace ves::os::sdl {

// Starts SDL video, events and joysticks; false when no display can be
// opened.
bool start_video();
bool video_started();

// The game window: desktop full screen (a borderless window over the whole
// display, so that it fills the screen also without a window manager), or
// with VESSARION_WINDOWED=1 a resizable window the size of the picture as
// it fits the desktop's usable area (see picture_fit.h), frame included.
bool create_window(const char* title);
void hide_window();
void hide_cursor();
SDL_Window* window();

// Takes in SDL's events: window close and focus become messages, keys,
// mouse and joystick feed the input state. Then lets the display show a
// changed picture.
void gather_events();

// Takes in events as they come until ms milliseconds have passed, showing
// each presented frame at once (see wake_for_frame).
void serve_events_ms(uint32_t ms);

// Any thread: a frame was presented; the main thread wakes to show it.
void wake_for_frame();

// The display's refresh, called after events were taken in; repaint asks for
// the last frame to be drawn again (the window was exposed or resized).
void set_refresh(void (*refresh)(bool repaint));

// Number of joysticks SDL sees.
int joystick_count();

}  // namespace ves::os::sdl
