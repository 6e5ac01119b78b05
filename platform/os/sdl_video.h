// Inside the platform: SDL's video and event subsystems, started once on the
// main thread when a display is there.
#pragma once

namespace ves::os::sdl {

// Starts SDL video and events; false when no display can be opened.
bool start_video();
// True once start_video succeeded.
bool video_started();

}  // namespace ves::os::sdl
