// Inside the platform: what the screen shows, between the surfaces and the
// backend (SDL, or nothing in headless mode).
#pragma once

#include "platform/display/ddraw.h"

namespace ves::dd {

// Prepares the backend for a primary surface of this format on the window
// (SDL: renderer and texture, on the main thread). False when it cannot.
bool screen_open(os::WINDOW window, const PIXEL_FORMAT& format);
// The surface the screen shows; null once released.
void screen_set_primary(Surface* primary);
// The primary surface changed (any thread): the main thread wakes to show it.
void screen_changed();
// Pictures drawn into the window so far.
uint64_t frames_shown();

// SDL backend. show uploads rows first to last of the 640x480 picture and
// draws the whole picture into the window.
bool sdl_screen_open(const PIXEL_FORMAT& format);
void sdl_screen_show(const uint16_t* pixels, int32_t first, int32_t last);

}  // namespace ves::dd
