// keymux's entry point, the input object's pass-through and renderer.cfg.
#include "keymux/keymux.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdio>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "keymux/passthrough.h"
#include "platform/os/files.h"

#define KEYMUX_EXPORT extern "C" __attribute__((visibility("default")))

namespace keymux {

uint32_t read_sleep_ms = 5;
int32_t area_width = 0;
int32_t area_height = 0;
bool no_size = true;

void trace(const char*, ...) {}

namespace {

// Reads one whitespace-separated field, keeping at most size - 1 characters
// of it; the rest of a longer field is skipped. False at the end of the file.
bool read_field(std::FILE* f, char* out, size_t size) {
  int c;
  do c = std::fgetc(f);
  while (c != EOF && std::isspace(c));
  if (c == EOF) return false;
  size_t n = 0;
  for (; c != EOF && !std::isspace(c); c = std::fgetc(f))
    if (n + 1 < size) out[n++] = char(c);
  out[n] = 0;
  return true;
}

}  // namespace

void read_renderer_cfg() {
  std::FILE* f = ves::files::open("renderer.cfg", "r");
  if (!f) return;
  // A word (unused), the area as WIDTHxHEIGHT, a number (unused).
  char word[200];
  char size[200];
  if (read_field(f, word, sizeof word) && read_field(f, size, sizeof size)) {
    int width = 0;
    int height = 0;
    int n = std::sscanf(size, "%dx%d", &width, &height);
    if (n >= 1) area_width = width;
    if (n == 2) {
      area_height = height;
      no_size = false;
    }
  }
  std::fclose(f);
}

namespace {

// The directory keymux was loaded from, with a trailing '/'; empty when it
// cannot be told (the inner library is then not loaded at all).
std::string own_directory() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&own_directory), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

}  // namespace

HRESULT DirectInputPassthrough::QueryInterface(const GUID& iid, void** out) {
  return m_pInner->QueryInterface(iid, out);
}
uint32_t DirectInputPassthrough::AddRef() { return m_pInner->AddRef(); }
uint32_t DirectInputPassthrough::Release() { return m_pInner->Release(); }

namespace {

// Wrappers are never freed (Release counts on the inner object only): they
// stay listed here for the life of the process.
void keep(IUnknown* wrapper) {
  static auto* kept = new std::vector<IUnknown*>;
  kept->push_back(wrapper);
}

// Wraps a system mouse or keyboard: the wrapper first, then (for the mouse)
// renderer.cfg, then the inner device. Never hands out a wrapper without a
// device behind it.
template <class WRAPPER>
HRESULT wrap_device(IDirectInputA* inner, const GUID& guid, IDirectInputDeviceA** out) {
  *out = nullptr;
  auto* wrapper = new (std::nothrow) WRAPPER(inner);
  if (!wrapper) return DIERR_OUTOFMEMORY;
  if constexpr (std::is_same_v<WRAPPER, DIMousePassthrough>) read_renderer_cfg();
  HRESULT r = inner->CreateDevice(guid, wrapper->inner_slot(), nullptr);
  if (r != DI_OK || !*wrapper->inner_slot()) {
    delete wrapper;
    return r != DI_OK ? r : DIERR_GENERIC;
  }
  keep(wrapper);
  *out = wrapper;
  return DI_OK;
}

}  // namespace

// Only the first 32 bits of the GUID tell the system devices apart; any
// other device is made unwrapped.
HRESULT DirectInputPassthrough::CreateDevice(const GUID& guid, IDirectInputDeviceA** out, IUnknown* outer) {
  trace("DirectInputPassthrough::CreateDevice(%08X, %08X, %08X)\r\n", guid.Data1,
        unsigned(reinterpret_cast<uintptr_t>(out)), unsigned(reinterpret_cast<uintptr_t>(outer)));
  if (guid.Data1 == GUID_SysMouse.Data1) return wrap_device<DIMousePassthrough>(m_pInner, guid, out);
  if (guid.Data1 == GUID_SysKeyboard.Data1) return wrap_device<DIKeyboardPassthrough>(m_pInner, guid, out);
  return m_pInner->CreateDevice(guid, out, outer);
}

HRESULT DirectInputPassthrough::EnumDevices(uint32_t device_type, LPDIENUMDEVICESCALLBACKA callback, void* context,
                                            uint32_t flags) {
  trace("DirectInputPassthrough::EnumDevices(%08X, %08X, %08X, %08X)\r\n", device_type,
        unsigned(reinterpret_cast<uintptr_t>(callback)), unsigned(reinterpret_cast<uintptr_t>(context)), flags);
  return m_pInner->EnumDevices(device_type, callback, context, flags);
}

HRESULT DirectInputPassthrough::GetDeviceStatus(const GUID& guid) { return m_pInner->GetDeviceStatus(guid); }

HRESULT DirectInputPassthrough::RunControlPanel(HWND owner, uint32_t flags) {
  trace("DirectInputPassthrough::RunControlPanel(%08X, %08X)\r\n", unsigned(reinterpret_cast<uintptr_t>(owner)),
        flags);
  return m_pInner->RunControlPanel(owner, flags);
}

HRESULT DirectInputPassthrough::Initialize(HINSTANCE instance, uint32_t version) {
  trace("DirectInputPassthrough::Initialize(%08X, %08X)\r\n", unsigned(reinterpret_cast<uintptr_t>(instance)),
        version);
  return m_pInner->Initialize(instance, version);
}

}  // namespace keymux

KEYMUX_EXPORT void keymux_set_read_sleep(uint32_t ms) { keymux::read_sleep_ms = ms; }

// Loads the dinput library that lies beside keymux (on every call; it is
// never unloaded), makes the real input object through it and hands out a
// pass-through around it. The caller's outer object is not passed on.
KEYMUX_EXPORT HRESULT DirectInputCreateA(HINSTANCE instance, uint32_t version, IDirectInputA** out,
                                         IUnknown* /*outer*/) {
  *out = nullptr;
  auto* wrapper = new (std::nothrow) keymux::DirectInputPassthrough();
  if (!wrapper) return DIERR_OUTOFMEMORY;
  std::string dir = keymux::own_directory();
  void* library = dir.empty() ? nullptr : dlopen((dir + DINPUT_LIBRARY_NAME).c_str(), RTLD_NOW | RTLD_LOCAL);
  auto create = library ? reinterpret_cast<DIRECTINPUTCREATEA>(dlsym(library, "DirectInputCreateA")) : nullptr;
  if (!create) {
    delete wrapper;
    return DIERR_GENERIC;
  }
  HRESULT r = create(instance, version, wrapper->inner_slot(), nullptr);
  if (r != DI_OK || !*wrapper->inner_slot()) {
    delete wrapper;
    return r != DI_OK ? r : DIERR_GENERIC;
  }
  keymux::keep(wrapper);
  *out = wrapper;
  return DI_OK;
}
