// One keyboard and one mouse state read through keymux (with its 5 ms pause
// switched off) against the same read straight from the dinput library. The
// keymux reads are reported as a ratio to the direct ones of the same run.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_timing.h"
#include "keymux/keymux.h"
#include "platform/dinput/dinput_api.h"

namespace {

double direct_ns[2] = {0, 0};  // keyboard, mouse

// The dinput library's own entry, from beside keymux.
DIRECTINPUTCREATEA direct_entry() {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&DirectInputCreateA), &info);
  std::string dir = info.dli_fname ? info.dli_fname : "";
  dir = dir.substr(0, dir.rfind('/') + 1);
  void* lib = dlopen((dir + DINPUT_LIBRARY_NAME).c_str(), RTLD_NOW | RTLD_LOCAL);
  auto entry = lib ? reinterpret_cast<DIRECTINPUTCREATEA>(dlsym(lib, "DirectInputCreateA")) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "input_bench: %s not found beside keymux\n", DINPUT_LIBRARY_NAME);
    std::exit(1);
  }
  return entry;
}

// An acquired keyboard (kind 0) or mouse (kind 1) made through an entry.
IDirectInputDeviceA* make_device(DIRECTINPUTCREATEA entry, int kind) {
  static int window;
  IDirectInputA* input = nullptr;
  IDirectInputDeviceA* device = nullptr;
  if (entry(nullptr, DIRECTINPUT_VERSION, &input, nullptr) != DI_OK ||
      input->CreateDevice(kind ? GUID_SysMouse : GUID_SysKeyboard, &device, nullptr) != DI_OK) {
    std::fprintf(stderr, "input_bench: no device\n");
    std::exit(1);
  }
  device->SetDataFormat(kind ? &c_dfDIMouse : &c_dfDIKeyboard);
  device->SetCooperativeLevel(&window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  device->Acquire();
  return device;
}

void read_loop(benchmark::State& state, bool through_keymux, int kind) {
  keymux_set_read_sleep(0);
  IDirectInputDeviceA* device = make_device(through_keymux ? &DirectInputCreateA : direct_entry(), kind);
  uint8_t buffer[256];
  const uint32_t size = kind ? 16 : 256;
  const double ns = ves::bench::timed_ns(state, [&] {
    benchmark::DoNotOptimize(device->GetDeviceState(size, buffer));
    benchmark::ClobberMemory();
  });
  if (!through_keymux)
    direct_ns[kind] = ns;
  else if (direct_ns[kind] > 0)
    state.counters["x_direct"] = ns / direct_ns[kind];
  device->Unacquire();
  device->Release();
}

void BM_KeyboardDirect(benchmark::State& state) { read_loop(state, false, 0); }
void BM_KeyboardThroughKeymux(benchmark::State& state) { read_loop(state, true, 0); }
void BM_MouseDirect(benchmark::State& state) { read_loop(state, false, 1); }
void BM_MouseThroughKeymux(benchmark::State& state) { read_loop(state, true, 1); }
BENCHMARK(BM_KeyboardDirect);
BENCHMARK(BM_KeyboardThroughKeymux);
BENCHMARK(BM_MouseDirect);
BENCHMARK(BM_MouseThroughKeymux);

}  // namespace
