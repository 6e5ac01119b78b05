/*
 * Works out the picture's scale, size and place from an area's size with integer arithmetic alone,
 * and keeps no state.
 */
#include "platform/display/picture_fit.h"

#include <algorithm>

namespace ves::dd {

PICTURE_FIT fit_picture(int32_t width, int32_t height, bool windowed) {
  constexpr int64_t W = 640, H = 480;
  if (width <= 0 || height <= 0) return {0, 0, SCALE_MODE::EXACT, 0, 0, 0, 0, 0};
  // The largest 4:3 area.
  int64_t fit_w = width, fit_h = height;
  if (fit_w * H > fit_h * W)
    fit_w = fit_h * W / H;
  else
    fit_h = fit_w * H / W;
  // For 1366x768 the 4:3 area is 1024x768 and n is 1; 4 * 640 * 480 = 1228800 is less than 3 *
  // 1024 * 768 = 2359296, so the fit is SHARP with scale 2.
  const int64_t n = std::min(width / W, height / H);
  PICTURE_FIT f{};
  // Exact while at most a quarter of the 4:3 area stays unused.
  if (n >= 1 && 4 * (W * n) * (H * n) >= 3 * fit_w * fit_h) {
    f.mode = SCALE_MODE::EXACT;
    f.scale = int32_t(n);
    f.w = int32_t(W * n);
    f.h = int32_t(H * n);
  } else {
    f.mode = SCALE_MODE::SHARP;
    f.scale = int32_t(n + 1);
    f.w = int32_t(fit_w);
    f.h = int32_t(fit_h);
  }
  if (windowed) {
    f.window_w = f.w;
    f.window_h = f.h;
  } else {
    f.window_w = width;
    f.window_h = height;
    f.x = (width - f.w) / 2;
    f.y = (height - f.h) / 2;
  }
  return f;
}

}  // namespace ves::dd
