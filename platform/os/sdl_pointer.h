// Inside the platform: the game's pointer follows pointing devices that
// report only positions. SDL's relative mode passes on the motion of devices
// that report it; the window system's own pointer events give the positions
// of the others (X11; elsewhere relative motion is all there is). Main
// thread.
#pragma once

struct SDL_Window;

namespace ves::os::sdl {

// Watches the window system's events for the window; false where they
// cannot be had.
bool watch_pointer(SDL_Window* window);
// The picture changed size or place in the window.
void pointer_area_changed();

}  // namespace ves::os::sdl
