// The library's part of the sound output: its mixer (samples and the MIDI
// synthesiser) is one source of the platform core's output, held while any
// driver is open. Sample callbacks run on the output thread after each block.
#include "platform/wail32/library.h"

#include "platform/audio/sound_output.h"

namespace wail32::output {

namespace {

class LIBRARY_SOURCE final : public ves::audio::SOURCE {
 public:
  void mix(int32_t* out, int frames) override {
    digital::mix(out, frames);
    midi::render(out, frames);
  }
  void after_block() override { digital::run_callbacks(); }
  bool calls_after_block() const override { return true; }  // never destroyed
};

std::mutex g_mutex;
int g_holders = 0;
// Never destroyed: the output may still mix it as the process ends.
LIBRARY_SOURCE& g_source = *new LIBRARY_SOURCE;

}  // namespace

bool hold() {
  std::lock_guard lock(g_mutex);
  if (g_holders == 0 && !ves::audio::hold(&g_source)) return false;
  ++g_holders;
  return true;
}

void release() {
  std::unique_lock lock(g_mutex);
  if (g_holders == 0 || --g_holders > 0) return;
  lock.unlock();
  ves::audio::release(&g_source);
}

int32_t frames_into_block() { return ves::audio::frames_into_block(); }

bool on_output_thread() { return ves::audio::on_output_thread(); }

}  // namespace wail32::output
