// A keyboard and a mouse state read through keymux (with its 5 ms pause
// switched off) against the same reads straight from the dinput library, in
// paired runs (x_direct).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_timing.h"
#include "keymux/keymux.h"
#include "platform/dinput/dinput_api.h"

namespace {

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

// A keyboard and a mouse read in turn, through keymux against the same
// reads straight from the dinput library, in paired runs.
void BM_ReadsThroughKeymux(benchmark::State& state) {
  keymux_set_read_sleep(0);
  const DIRECTINPUTCREATEA direct = direct_entry();
  IDirectInputDeviceA* through[2] = {make_device(&DirectInputCreateA, 0), make_device(&DirectInputCreateA, 1)};
  IDirectInputDeviceA* plain[2] = {make_device(direct, 0), make_device(direct, 1)};
  uint8_t buffer[256];
  auto reads = [&](IDirectInputDeviceA* const* devices) {
    for (int kind = 0; kind < 2; ++kind) benchmark::DoNotOptimize(devices[kind]->GetDeviceState(kind ? 16 : 256, buffer));
    benchmark::ClobberMemory();
  };
  ves::bench::paired_runs(state, "x_direct", [&] { reads(through); }, [&] { reads(plain); });
  for (IDirectInputDeviceA* d : {through[0], through[1], plain[0], plain[1]}) {
    d->Unacquire();
    d->Release();
  }
}
BENCHMARK(BM_ReadsThroughKeymux);

}  // namespace
