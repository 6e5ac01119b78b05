#include "engine/core/vblank.h"

#include "engine/core/display.h"
#include "platform/os/clock.h"

void wait_vblanks(int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    // Through the display device while there is one, else straight on the clock.
    if (ves::dd::Device* device = direct_draw)
      device->wait_for_vertical_blank(ves::dd::WAITVB_BLOCKEND);
    else
      ves::os::wait_vblank();
  }
}
