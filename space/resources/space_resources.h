// The space resources open for the whole run: the model and texture archives.
#pragma once

// Once at game start, from the screen-buffer set-up; closed at shutdown.
void open_space_resources();
void close_space_resources();
