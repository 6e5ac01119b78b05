// The sound output: a thread of the library that mixes blocks of 1024
// frames at 44.1 kHz and hands them to the SDL audio device, or, headless
// (or without a device), paces them on the clock; headless output can also
// be written to a WAV file (VESSARION_AUDIO_OUT). Sample callbacks run on
// this thread after each block.
#include "platform/wail32/library.h"
#include "platform/wail32/wav_file.h"

#include "platform/os/clock.h"
#include "platform/os/thread.h"

#include <SDL.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace wail32::output {

namespace {

// Blocks queued ahead of the device: about 46 ms.
constexpr uint32_t QUEUED_BLOCKS = 2;
// Real time that lags further than this is given up rather than caught up.
constexpr int64_t MAX_LAG_US = 500000;

std::mutex g_mutex;
int g_holders = 0;
ves::os::Thread g_thread;
std::atomic<bool> g_quit{false};
// The library's own thread, by its system id (no thread_local: this library
// is loaded at run time, where dynamic TLS upsets the leak checker).
std::atomic<pid_t> g_output_thread{0};
// The clock-paced output's time line: its start and the frames mixed so far
// (start -1 while a device plays, or no output runs).
std::atomic<int64_t> g_start{-1};
std::atomic<int64_t> g_frames{0};
// Never destroyed: written after every block, so it is whole whenever the
// process ends, and the output thread may still run then.
WAV_FILE& g_wav = *new WAV_FILE;
bool g_wav_tried = false;

ves::os::Signal& wake() {
  static auto* signal = new ves::os::Signal;  // outlives the library's threads
  return *signal;
}

int64_t frames_to_us(int64_t frames) { return frames * 1000000 / OUTPUT_RATE; }

SDL_AudioDeviceID open_device() {
  static const bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!audio) return 0;
  SDL_AudioSpec want{};
  want.freq = OUTPUT_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = BLOCK_FRAMES;
  want.callback = nullptr;  // queued: the device never calls into the library
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    std::fprintf(stderr, "wail32: no sound device (%s); sound is silent\n", SDL_GetError());
    return 0;
  }
  SDL_PauseAudioDevice(device, 0);
  return device;
}

void mix_block(int16_t* pcm) {
  int32_t mix[2 * BLOCK_FRAMES] = {};
  digital::mix(mix, BLOCK_FRAMES);
  midi::render(mix, BLOCK_FRAMES);
  clamp_to_16(mix, pcm, 2 * BLOCK_FRAMES);
}

void output_main() {
  g_output_thread = static_cast<pid_t>(::syscall(SYS_gettid));
  const bool headless = ves::os::headless();
  const SDL_AudioDeviceID device = headless ? 0 : open_device();
  int64_t start = ves::os::now_us();
  int64_t frames = 0;
  g_frames = 0;
  g_start = device ? -1 : start;
  if (g_wav.is_open()) g_wav.write_silence(start * OUTPUT_RATE / 1000000 - g_wav.frames());
  int16_t pcm[2 * BLOCK_FRAMES];
  while (!g_quit) {
    if (device) {
      if (SDL_GetQueuedAudioSize(device) >= QUEUED_BLOCKS * BLOCK_FRAMES * 4) {
        wake().wait_us(frames_to_us(BLOCK_FRAMES) / 4);
        continue;
      }
    } else {
      // Block k is mixed once the clock has passed its end.
      const int64_t due = start + frames_to_us(frames + BLOCK_FRAMES);
      const int64_t now = ves::os::now_us();
      if (now < due) {
        wake().wait_us(due - now);
        continue;
      }
      if (!headless && now - due > MAX_LAG_US) {
        start = now - frames_to_us(frames + BLOCK_FRAMES);
        g_start = start;
      }
    }
    mix_block(pcm);
    if (device)
      SDL_QueueAudio(device, pcm, sizeof pcm);
    else if (g_wav.is_open())
      g_wav.write(pcm, BLOCK_FRAMES);
    frames += BLOCK_FRAMES;
    g_frames = frames;
    digital::run_callbacks();
  }
  g_start = -1;
  if (device) SDL_CloseAudioDevice(device);
  g_output_thread = 0;
}

}  // namespace

bool hold() {
  std::unique_lock lock(g_mutex);
  if (g_holders > 0) {
    ++g_holders;
    return true;
  }
  // A thread told to end from its own callback has not been joined yet.
  ves::os::Thread old = std::move(g_thread);
  lock.unlock();
  if (old.joinable()) old.join();
  lock.lock();
  if (g_holders > 0) {
    ++g_holders;
    return true;
  }
  if (!g_wav_tried && ves::os::headless()) {
    g_wav_tried = true;
    const char* path = std::getenv("VESSARION_AUDIO_OUT");
    if (path && *path && !g_wav.open(path, OUTPUT_RATE))
      std::fprintf(stderr, "wail32: cannot write %s\n", path);
  }
  g_quit = false;
  g_thread = ves::os::start_thread(output_main, 256 * 1024, "ail output");
  if (!g_thread.joinable()) return false;
  ++g_holders;
  return true;
}

void release() {
  std::unique_lock lock(g_mutex);
  if (g_holders == 0 || --g_holders > 0) return;
  g_quit = true;
  wake().notify();
  if (on_output_thread()) return;  // the thread ends after this callback; the next hold joins it
  ves::os::Thread t = std::move(g_thread);
  lock.unlock();
  t.join();
}

int32_t frames_into_block() {
  const int64_t start = g_start;
  if (start < 0) return 0;
  const int64_t block_start = start + frames_to_us(g_frames);
  const int64_t gone = (ves::os::now_us() - block_start) * OUTPUT_RATE / 1000000;
  return static_cast<int32_t>(std::clamp<int64_t>(gone, 0, BLOCK_FRAMES - 1));
}

bool on_output_thread() { return g_output_thread.load() == static_cast<pid_t>(::syscall(SYS_gettid)); }

}  // namespace wail32::output
