// The dinput library: the system keyboard and mouse of DirectInput over the
// process's one input state (fed from SDL events on the main thread, or from
// the input script in headless mode).
//
// A device reads only while acquired, and only after its data format is set.
// A foreground device is acquired only while the window has the focus; when
// the focus goes, its next read reports "input lost" and it is unacquired.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/dinput/dinput_api.h"
#include "platform/os/input_state.h"

namespace {

namespace input = ves::os::input;

enum class KIND { KEYBOARD, MOUSE };

// Accepts exactly one flag of each pair and no other bit. Exclusive with foreground (0x5) passes;
// 0x3 fails because both sharing flags are set and no focus flag is, and 0x15 fails on the extra
// bit.
bool valid_level(uint32_t flags) {
  uint32_t share = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
  uint32_t when = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
  return (share == DISCL_EXCLUSIVE || share == DISCL_NONEXCLUSIVE) &&
         (when == DISCL_FOREGROUND || when == DISCL_BACKGROUND) &&
         !(flags & ~(DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND));
}

void fill_instance(KIND kind, DIDEVICEINSTANCEA* info) {
  // Clears everything after dwSize, which the caller has set and which must survive. The strings
  // and fields not filled below are therefore zero.
  std::memset(reinterpret_cast<uint8_t*>(info) + sizeof info->dwSize, 0, sizeof *info - sizeof info->dwSize);
  info->guidInstance = kind == KIND::MOUSE ? GUID_SysMouse : GUID_SysKeyboard;
  info->guidProduct = info->guidInstance;
  info->dwDevType = kind == KIND::MOUSE ? DIDEVTYPE_MOUSE : DIDEVTYPE_KEYBOARD;
  const char* name = kind == KIND::MOUSE ? "Mouse" : "Keyboard";
  std::snprintf(info->tszInstanceName, sizeof info->tszInstanceName, "%s", name);
  std::snprintf(info->tszProductName, sizeof info->tszProductName, "%s", name);
}

class InputObject;

class Device final : public IDirectInputDeviceA {
 public:
  Device(KIND kind, InputObject* parent);

  HRESULT QueryInterface(const GUID& iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDirectInputDeviceA) {
      AddRef();
      *out = this;
      return DI_OK;
    }
    *out = nullptr;
    return DIERR_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++m_Refs; }
  uint32_t Release() override;

  HRESULT GetCapabilities(DIDEVCAPS* caps) override {
    if (!caps || caps->dwSize < sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
    caps->dwFlags = DIDC_ATTACHED;
    caps->dwDevType = m_Kind == KIND::MOUSE ? DIDEVTYPE_MOUSE : DIDEVTYPE_KEYBOARD;
    caps->dwAxes = m_Kind == KIND::MOUSE ? 3 : 0;
    caps->dwButtons = m_Kind == KIND::MOUSE ? 4 : 256;
    caps->dwPOVs = 0;
    return DI_OK;
  }
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, void*, uint32_t) override { return DIERR_UNSUPPORTED; }

  HRESULT GetProperty(const GUID* property, DIPROPHEADER* header) override {
    if (!header || header->dwSize < sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
    // The property is a small number in the place of a pointer, so it is compared as a number and
    // never dereferenced. The axis mode of the mouse is the one property known here.
    if (m_Kind != KIND::MOUSE || diprop_number(property) != DIPROP_AXISMODE_ID) return DIERR_UNSUPPORTED;
    reinterpret_cast<DIPROPDWORD*>(header)->dwData = m_Relative ? DIPROPAXISMODE_REL : DIPROPAXISMODE_ABS;
    return DI_OK;
  }
  HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) override {
    if (!header || header->dwSize < sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
    if (m_Kind != KIND::MOUSE || diprop_number(property) != DIPROP_AXISMODE_ID) return DIERR_UNSUPPORTED;
    if (m_Acquired) return DIERR_ACQUIRED;
    uint32_t mode = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    if (mode != DIPROPAXISMODE_REL && mode != DIPROPAXISMODE_ABS) return DIERR_INVALIDPARAM;
    m_Relative = mode == DIPROPAXISMODE_REL;
    return DI_OK;
  }

  HRESULT Acquire() override {
    if (!m_FormatSet) return DIERR_INVALIDPARAM;
    // A second Acquire changes nothing: the focus count stays as it was and motion waiting to be
    // read is not thrown away.
    if (m_Acquired) return DI_PROPNOEFFECT;
    if ((m_Level & DISCL_FOREGROUND) && !input::focused()) return DIERR_OTHERAPPHASPRIO;
    m_Acquired = true;
    // GetDeviceState compares this count with the current one. A count, unlike a look at the
    // present focus, also catches focus that went and came back between two reads.
    m_FocusLosses = input::focus_losses();
    // Motion from before the device was acquired is not reported.
    if (m_Kind == KIND::MOUSE) input::take_mouse();
    return DI_OK;
  }
  HRESULT Unacquire() override {
    if (!m_Acquired) return DI_PROPNOEFFECT;
    m_Acquired = false;
    return DI_OK;
  }

  HRESULT GetDeviceState(uint32_t size, void* data) override {
    // The size is checked before the acquired state, so a wrong size gives DIERR_INVALIDPARAM even
    // on an unacquired device. The keyboard branch relies on it, as it fills the caller's 256
    // bytes directly.
    if (!data || size != (m_Kind == KIND::MOUSE ? sizeof(DIMOUSESTATE) : 256u)) return DIERR_INVALIDPARAM;
    if (!m_Acquired) return DIERR_NOTACQUIRED;
    if ((m_Level & DISCL_FOREGROUND) && input::focus_losses() != m_FocusLosses) {
      // Only the read that notices the loss reports DIERR_INPUTLOST. Later reads give
      // DIERR_NOTACQUIRED until the caller acquires the device again, which a foreground device
      // can do only with the focus back.
      m_Acquired = false;
      return DIERR_INPUTLOST;
    }
    if (m_Kind == KIND::KEYBOARD) {
      input::keyboard(static_cast<uint8_t*>(data));
      return DI_OK;
    }
    input::MouseRead m = input::take_mouse();
    DIMOUSESTATE state{};
    if (m_Relative) {
      state.lX = m.dx;
      state.lY = m.dy;
      state.lZ = m.dz;
    } else {
      // In absolute mode each read adds its motion to a running total and reports the total:
      // motions of 5 and then -2 give lX 5 and then 3. Acquire does not reset the totals, and
      // motion read in relative mode is not added to them.
      state.lX = m_AbsX += m.dx;
      state.lY = m_AbsY += m.dy;
      state.lZ = m_AbsZ += m.dz;
    }
    std::memcpy(state.rgbButtons, m.buttons, 4);
    std::memcpy(data, &state, sizeof state);
    return DI_OK;
  }
  HRESULT GetDeviceData(uint32_t, DIDEVICEOBJECTDATA*, uint32_t*, uint32_t) override { return DIERR_UNSUPPORTED; }

  HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
    if (!format || format->dwSize != sizeof(DIDATAFORMAT)) return DIERR_INVALIDPARAM;
    if (m_Acquired) return DIERR_ACQUIRED;
    // Of the format only the sizes and the axis flag are looked at; the object list is not read,
    // so the state always has the standard layout.
    if (format->dwDataSize != (m_Kind == KIND::MOUSE ? sizeof(DIMOUSESTATE) : 256u)) return DIERR_INVALIDPARAM;
    m_FormatSet = true;
    // This replaces an axis mode set earlier through SetProperty, so a caller that wants its own
    // mode sets the property after the format. c_dfDIMouse carries DIDF_RELAXIS and so gives
    // relative motion.
    if (m_Kind == KIND::MOUSE) m_Relative = !(format->dwFlags & DIDF_ABSAXIS);
    return DI_OK;
  }
  HRESULT SetEventNotification(void*) override { return DIERR_UNSUPPORTED; }

  HRESULT SetCooperativeLevel(HWND window, uint32_t flags) override {
    // The window is only tested for null and not kept; focus is asked of the shared input state
    // instead.
    if (!window || !valid_level(flags)) return DIERR_INVALIDPARAM;
    m_Level = flags;
    return DI_OK;
  }

  HRESULT GetObjectInfo(DIDEVICEOBJECTINSTANCEA*, uint32_t, uint32_t) override { return DIERR_UNSUPPORTED; }
  HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* info) override {
    if (!info || info->dwSize != sizeof(DIDEVICEINSTANCEA)) return DIERR_INVALIDPARAM;
    fill_instance(m_Kind, info);
    return DI_OK;
  }
  HRESULT RunControlPanel(HWND, uint32_t) override { return DIERR_UNSUPPORTED; }
  HRESULT Initialize(HINSTANCE, uint32_t, const GUID&) override { return DI_OK; }

 private:
  // Private, so that an object can end only through Release(), which deletes it on the last
  // reference.
  ~Device() = default;

  KIND m_Kind;
  InputObject* m_pParent;
  std::atomic<uint32_t> m_Refs{1};
  // Until SetCooperativeLevel is called the device is shared and in the background, so neither
  // Acquire nor the reads look at the focus.
  uint32_t m_Level = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
  bool m_FormatSet = false;
  bool m_Acquired = false;
  bool m_Relative = true;
  uint64_t m_FocusLosses = 0;
  int32_t m_AbsX = 0, m_AbsY = 0, m_AbsZ = 0;
};

class InputObject final : public IDirectInputA {
 public:
  HRESULT QueryInterface(const GUID& iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDirectInputA) {
      AddRef();
      *out = this;
      return DI_OK;
    }
    *out = nullptr;
    return DIERR_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++m_Refs; }
  uint32_t Release() override {
    uint32_t left = --m_Refs;
    if (!left) delete this;
    return left;
  }

  HRESULT CreateDevice(const GUID& guid, IDirectInputDeviceA** out, IUnknown* outer) override {
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DIERR_NOINTERFACE;  // no aggregation
    KIND kind;
    if (guid == GUID_SysMouse)
      kind = KIND::MOUSE;
    else if (guid == GUID_SysKeyboard)
      kind = KIND::KEYBOARD;
    else
      return DIERR_DEVICENOTREG;
    // The device starts with one reference, which passes to the caller. Its constructor also takes
    // one on this object, so the caller may release the input object first and go on using the
    // device.
    auto* device = new (std::nothrow) Device(kind, this);
    if (!device) return DIERR_OUTOFMEMORY;
    *out = device;
    return DI_OK;
  }

  // Type 0 lists both devices, the mouse first; a type that matches neither gives DI_OK with no
  // callback. The record passed to the callback is a local of the loop, so a callback that wants
  // it later must copy it.
  HRESULT EnumDevices(uint32_t type, LPDIENUMDEVICESCALLBACKA callback, void* context, uint32_t) override {
    if (!callback) return DIERR_INVALIDPARAM;
    for (KIND kind : {KIND::MOUSE, KIND::KEYBOARD}) {
      uint32_t kind_type = kind == KIND::MOUSE ? DIDEVTYPE_MOUSE : DIDEVTYPE_KEYBOARD;
      if (type && type != kind_type) continue;
      DIDEVICEINSTANCEA info;
      info.dwSize = sizeof info;
      fill_instance(kind, &info);
      if (callback(&info, context) == DIENUM_STOP) break;
    }
    return DI_OK;
  }
  HRESULT GetDeviceStatus(const GUID& guid) override {
    return guid == GUID_SysMouse || guid == GUID_SysKeyboard ? DI_OK : DIERR_DEVICENOTREG;
  }
  HRESULT RunControlPanel(HWND, uint32_t) override { return DIERR_UNSUPPORTED; }
  HRESULT Initialize(HINSTANCE, uint32_t) override { return DI_OK; }

 private:
  ~InputObject() = default;
  std::atomic<uint32_t> m_Refs{1};
};

// A device holds a reference to the object that made it.
Device::Device(KIND kind, InputObject* parent) : m_Kind(kind), m_pParent(parent) { parent->AddRef(); }

uint32_t Device::Release() {
  uint32_t left = --m_Refs;
  if (!left) {
    // The parent is copied out first because the member is gone after the delete. Its release
    // comes last, as it may free the parent when this device held the final reference.
    InputObject* parent = m_pParent;
    delete this;
    parent->Release();
  }
  return left;
}

}  // namespace

// The instance and version are ignored. The new object starts with one reference, owned by the
// caller, and *out is null on every failure past the first check.
extern "C" HRESULT DirectInputCreateA(HINSTANCE, uint32_t, IDirectInputA** out, IUnknown* outer) {
  if (!out) return DIERR_INVALIDPARAM;
  *out = nullptr;
  if (outer) return DIERR_NOINTERFACE;  // no aggregation
  auto* object = new (std::nothrow) InputObject;
  if (!object) return DIERR_OUTOFMEMORY;
  *out = object;
  return DI_OK;
}
