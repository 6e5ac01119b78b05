// The recording dinput library of keymux's tests (see fake_dinput.h).
#include "tests/keymux/fake_dinput.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// One instance per loaded copy of the library, shared by the entry point, the input objects and
// the devices. A test that copies the library to a new path and loads it there therefore starts
// with an empty call list, DI_OK results and a fill of 1.
FAKE_DINPUT state;

// Upper case without padding, so 0 gives "0x0" and 10 gives "0xA"; expected call strings must be
// spelled the same way. The longest result, "0x" and eight digits, fits the buffer with its
// terminator.
std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", v);
  return text;
}

// Input objects and devices append to the same list, so it also keeps the order of calls between
// different objects.
void record(const std::string& call) { state.calls.push_back(call); }

// Each method logs its call under the device's name, and only GetDeviceState can return anything
// but DI_OK. The enumeration never runs its callback, and the property and info calls leave their
// output structures as the caller passed them.
class FakeDevice final : public IDirectInputDeviceA {
 public:
  explicit FakeDevice(std::string name) : m_Name(std::move(name)) {}

  HRESULT QueryInterface(const GUID&, void** out) override {
    log("QueryInterface");
    *out = this;
    return DI_OK;
  }
  uint32_t AddRef() override {
    log("AddRef");
    return ++m_Refs;
  }
  // A new device counts 1, so the first Release returns 0, yet the object stays valid because the
  // FakeInput that made it owns it.
  uint32_t Release() override {
    log("Release");
    return --m_Refs;  // kept until the process ends
  }
  HRESULT GetCapabilities(DIDEVCAPS*) override { return log("GetCapabilities"); }
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, void*, uint32_t flags) override {
    return log("EnumObjects " + hex(flags));
  }
  // DirectInput's predefined properties are small numbers cast to GUID pointers, so the number is
  // logged and the pointer is not read as a GUID.
  HRESULT GetProperty(const GUID* p, DIPROPHEADER*) override {
    return log("GetProperty " + hex(uint32_t(diprop_number(p))));
  }
  HRESULT SetProperty(const GUID* p, const DIPROPHEADER*) override {
    return log("SetProperty " + hex(uint32_t(diprop_number(p))));
  }
  HRESULT Acquire() override { return log("Acquire"); }
  HRESULT Unacquire() override { return log("Unacquire"); }
  // Takes one queued result per call. With reads = {DIERR_INPUTLOST} and fill 1, the first call
  // returns 0x8007001E and leaves the buffer and fill alone; the second finds the queue empty,
  // writes 1 into every byte and moves fill to 2.
  HRESULT GetDeviceState(uint32_t size, void* data) override {
    HRESULT r = DI_OK;
    if (!state.reads.empty()) {
      r = state.reads.front();
      state.reads.pop_front();
    }
    if (r == DI_OK) std::memset(data, state.fill++, size);
    // Logged last, unlike the other calls, because the text includes the result.
    log("GetDeviceState " + std::to_string(size) + " -> " + hex(uint32_t(r)));
    return r;
  }
  HRESULT GetDeviceData(uint32_t, DIDEVICEOBJECTDATA*, uint32_t*, uint32_t flags) override {
    return log("GetDeviceData " + hex(flags));
  }
  HRESULT SetDataFormat(const DIDATAFORMAT* f) override { return log("SetDataFormat " + std::to_string(f->dwDataSize)); }
  HRESULT SetEventNotification(void*) override { return log("SetEventNotification"); }
  HRESULT SetCooperativeLevel(HWND, uint32_t flags) override { return log("SetCooperativeLevel " + hex(flags)); }
  HRESULT GetObjectInfo(DIDEVICEOBJECTINSTANCEA*, uint32_t object, uint32_t) override {
    return log("GetObjectInfo " + hex(object));
  }
  HRESULT GetDeviceInfo(DIDEVICEINSTANCEA*) override { return log("GetDeviceInfo"); }
  HRESULT RunControlPanel(HWND, uint32_t) override { return log("RunControlPanel"); }
  HRESULT Initialize(HINSTANCE, uint32_t version, const GUID&) override { return log("Initialize " + hex(version)); }

 private:
  HRESULT log(const std::string& call) {
    record(m_Name + " " + call);
    return DI_OK;
  }
  std::string m_Name;
  uint32_t m_Refs = 1;
};

class FakeInput final : public IDirectInputA {
 public:
  HRESULT QueryInterface(const GUID&, void** out) override {
    record("input QueryInterface");
    *out = this;
    return DI_OK;
  }
  uint32_t AddRef() override {
    record("input AddRef");
    // Input objects keep no count: AddRef and Release return fixed values, and Release never
    // reports 0.
    return 2;
  }
  uint32_t Release() override {
    record("input Release");
    return 1;
  }
  HRESULT CreateDevice(const GUID& guid, IDirectInputDeviceA** out, IUnknown* outer) override {
    // Recorded before the result is chosen, so refused requests appear too. The " outer" suffix
    // shows whether a non-null outer object got this far.
    record("input CreateDevice " + hex(guid.Data1) + (outer ? " outer" : ""));
    if (state.device_result != DI_OK) {
      *out = nullptr;
      return state.device_result;
    }
    // The first 32 bits are enough to tell the system devices apart; a GUID that matches neither
    // is named a joystick.
    const char* name = guid.Data1 == GUID_SysMouse.Data1      ? "mouse"
                       : guid.Data1 == GUID_SysKeyboard.Data1 ? "keyboard"
                                                              : "joystick";
    // The vector holds pointers, so its growth moves those and not the devices, and addresses
    // given out earlier stay valid.
    devices.push_back(std::make_unique<FakeDevice>(name));
    *out = devices.back().get();
    state.last_device = *out;
    return DI_OK;
  }
  HRESULT EnumDevices(uint32_t type, LPDIENUMDEVICESCALLBACKA, void*, uint32_t) override {
    record("input EnumDevices " + hex(type));
    return DI_OK;
  }
  HRESULT GetDeviceStatus(const GUID& guid) override {
    record("input GetDeviceStatus " + hex(guid.Data1));
    return DI_OK;
  }
  HRESULT RunControlPanel(HWND, uint32_t) override {
    record("input RunControlPanel");
    return DI_OK;
  }
  HRESULT Initialize(HINSTANCE, uint32_t version) override {
    record("input Initialize " + hex(version));
    return DI_OK;
  }

 private:
  std::vector<std::unique_ptr<FakeDevice>> devices;
};

// Callers receive raw pointers, so this list is what keeps the input objects alive.
std::vector<std::unique_ptr<FakeInput>> inputs;

}  // namespace

// C linkage and default visibility let dlsym find the function by its plain name, even in a build
// that hides symbols.
extern "C" __attribute__((visibility("default"))) FAKE_DINPUT* fake_dinput_state() { return &state; }

extern "C" __attribute__((visibility("default"))) HRESULT DirectInputCreateA(HINSTANCE, uint32_t version,
                                                                             IDirectInputA** out, IUnknown* outer) {
  record("DirectInputCreateA " + hex(version) + (outer ? " outer" : ""));
  if (state.create_result != DI_OK) {
    *out = nullptr;
    return state.create_result;
  }
  inputs.push_back(std::make_unique<FakeInput>());
  *out = inputs.back().get();
  return DI_OK;
}
