// The program's own AIL_waveOutOpen comes before the library's; it passes
// each open on to the library's unless the output is refused.
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

#include "platform/wail32/sound_api.h"
#include "tests/game/booth/wave_refusal.h"

namespace {

std::atomic<bool> g_refused{false};

}  // namespace

namespace booth_test {

void refuse_wave_output(bool refuse) { g_refused = refuse; }

}  // namespace booth_test

extern "C" int32_t AIL_waveOutOpen(AIL_DIGITAL_DRIVER** driver, void** wave_out, int32_t device,
                                   const AIL_PCM_FORMAT* format) {
  using OPEN = int32_t (*)(AIL_DIGITAL_DRIVER**, void**, int32_t, const AIL_PCM_FORMAT*);
  static const OPEN library = reinterpret_cast<OPEN>(dlsym(RTLD_NEXT, "AIL_waveOutOpen"));
  if (!library) std::abort();
  if (!g_refused) return library(driver, wave_out, device, format);
  *driver = nullptr;
  return 1;
}
