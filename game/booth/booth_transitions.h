// The booth's own transitions: the terminal's logo at every visit (form
// LOG1: palette, background, a logo animation and a closing animation), and
// with animated transitions on, the opening (form LOG2: a typed line over a
// tiled full-screen animation) and the closing animation.
#pragma once

#include "game/booth/booth_terminal.h"

// After form BOOT is entered: the logo's background faded in, its palette's
// brightness tables built, and with `anim trans` on its 31 frames.
void booth_logo(BOOTH_TERMINAL* booth);
// Booth texts 122 and 121 (typed), then unless direct_entry the tiled
// animation. Only with `anim trans` on.
void booth_open_anim(BOOTH_TERMINAL* booth);
// The logo's background with text 122 and the closing frames. Only with
// `anim trans` on.
void booth_close_anim(BOOTH_TERMINAL* booth);
