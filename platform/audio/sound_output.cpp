#include "platform/audio/sound_output.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/audio/wav_file.h"
#include "platform/os/clock.h"
#include "platform/os/thread.h"

namespace ves::audio {

namespace {

// Blocks queued ahead of the device: about 46 ms.
constexpr uint32_t QUEUED_BLOCKS = 2;
// Real time that lags further than this is given up rather than caught up.
constexpr int64_t MAX_LAG_US = 500000;

// Holders and the thread; taken before g_mix.
std::mutex g_mutex;
ves::os::Thread g_thread;
std::atomic<bool> g_quit{false};
// The sources, under the mixing lock the output thread holds while it mixes.
std::mutex g_mix;
std::vector<SOURCE*> g_sources;
// The output's own thread, by its system id (no thread_local: sound
// libraries loaded at run time would upset the leak checker).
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
  static auto* signal = new ves::os::Signal;  // outlives the output thread
  return *signal;
}

int64_t frames_to_us(int64_t frames) { return frames * 1000000 / OUTPUT_RATE; }

void quiet(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library prints its own lines on standard error whenever a device
// fails to open, at every open: its errors are silenced, and the output says
// once that there is no device.
void quiet_alsa() {
  using HANDLER = void (*)(const char*, int, const char*, int, const char*, ...);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<int (*)(HANDLER)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quiet);
}

void no_device() {
  static std::atomic<bool> said{false};
  if (!said.exchange(true)) std::fprintf(stderr, "no sound device: playing silently\n");
}

SDL_AudioDeviceID open_device() {
  static const bool audio = (quiet_alsa(), SDL_InitSubSystem(SDL_INIT_AUDIO) == 0);
  if (!audio) {
    no_device();
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = OUTPUT_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = BLOCK_FRAMES;
  want.callback = nullptr;  // queued: the device never calls into the sources
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    no_device();
    return 0;
  }
  SDL_PauseAudioDevice(device, 0);
  return device;
}

// One block from every source; the after-block calls follow outside the
// mixing lock, for the sources that outlive the output only (a buffer may be
// released and freed as soon as the lock is let go).
void mix_block(int16_t* pcm) {
  int32_t mix[2 * BLOCK_FRAMES] = {};
  std::vector<SOURCE*> sources;
  {
    std::lock_guard<std::mutex> hold(g_mix);
    for (SOURCE* s : g_sources) {
      s->mix(mix, BLOCK_FRAMES);
      if (s->calls_after_block()) sources.push_back(s);
    }
  }
  for (int i = 0; i < 2 * BLOCK_FRAMES; ++i) pcm[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
  for (SOURCE* s : sources) s->after_block();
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
  }
  g_start = -1;
  if (device) SDL_CloseAudioDevice(device);
  g_output_thread = 0;
}

}  // namespace

bool hold(SOURCE* source) {
  std::unique_lock lock(g_mutex);
  {
    std::lock_guard<std::mutex> mixing(g_mix);
    if (!g_sources.empty()) {
      g_sources.push_back(source);
      return true;
    }
  }
  // A thread told to end from its own after-block call has not been joined.
  ves::os::Thread old = std::move(g_thread);
  if (old.joinable()) {
    lock.unlock();
    old.join();
    lock.lock();
    std::lock_guard<std::mutex> mixing(g_mix);
    if (!g_sources.empty()) {  // another holder started it meanwhile
      g_sources.push_back(source);
      return true;
    }
  }
  if (!g_wav_tried && ves::os::headless()) {
    g_wav_tried = true;
    const char* path = std::getenv("VESSARION_AUDIO_OUT");
    if (path && *path && !g_wav.open(path, OUTPUT_RATE)) std::fprintf(stderr, "sound output: cannot write %s\n", path);
  }
  {
    std::lock_guard<std::mutex> mixing(g_mix);
    g_sources.push_back(source);
  }
  g_quit = false;
  g_thread = ves::os::start_thread(output_main, 256 * 1024, "sound output");
  if (g_thread.joinable()) return true;
  std::lock_guard<std::mutex> mixing(g_mix);
  g_sources.clear();
  return false;
}

void release(SOURCE* source) {
  std::unique_lock lock(g_mutex);
  {
    std::lock_guard<std::mutex> mixing(g_mix);
    auto it = std::find(g_sources.begin(), g_sources.end(), source);
    if (it == g_sources.end()) return;
    g_sources.erase(it);
    if (!g_sources.empty()) return;
  }
  g_quit = true;
  wake().notify();
  if (on_output_thread()) return;  // the thread ends after this call; the next hold joins it
  ves::os::Thread t = std::move(g_thread);
  lock.unlock();
  if (t.joinable()) t.join();
}

int32_t frames_into_block() {
  const int64_t start = g_start;
  if (start < 0) return 0;
  const int64_t block_start = start + frames_to_us(g_frames);
  const int64_t gone = (ves::os::now_us() - block_start) * OUTPUT_RATE / 1000000;
  return static_cast<int32_t>(std::clamp<int64_t>(gone, 0, BLOCK_FRAMES - 1));
}

bool on_output_thread() { return g_output_thread.load() == static_cast<pid_t>(::syscall(SYS_gettid)); }

}  // namespace ves::audio
