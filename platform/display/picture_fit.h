// Where the 640x480 picture goes on a screen or in a window, and how it is
// scaled there.
//
// The picture takes the largest whole-number scale that fits, with sharp
// square pixels. Where that scale leaves more than a quarter of the largest
// 4:3 area unused (a 1366x768 screen fits only scale 1), it fills that 4:3
// area instead, scaled sharply: first up by the next whole number with
// nearest pixels, then down to the area with linear filtering.
#pragma once

#include <cstdint>

namespace ves::dd {

enum class SCALE_MODE { EXACT, SHARP };

struct PICTURE_FIT {
  int32_t window_w, window_h;  // the window the picture is shown in
  SCALE_MODE mode;
  // EXACT: the whole-number scale. SHARP: the whole number it is scaled up
  // by before it is scaled down to w x h.
  int32_t scale;
  int32_t x, y, w, h;  // the picture's place in the window
};

// For an area of width x height: a desktop's usable area when windowed (the
// window is then the picture's size), else the whole screen or window (the
// picture is centred in it, black around it). Empty for an empty area.
PICTURE_FIT fit_picture(int32_t width, int32_t height, bool windowed);

}  // namespace ves::dd
