// The pass-through objects keymux hands the game in place of the dinput
// library's own: the input object, the mouse and the keyboard. Almost every
// operation goes straight to the inner object; the few that do more are
// described where they are defined.
#pragma once

#include "platform/dinput/dinput_api.h"

namespace keymux {

// The trace routine: takes a printf-style text and does nothing with it.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The pause before each keyboard and mouse state read, in milliseconds.
extern uint32_t read_sleep_ms;

// Reads renderer.cfg from the game's current directory into the area size.
void read_renderer_cfg();

// The area from renderer.cfg and whether it gave one.
extern int32_t area_width;
extern int32_t area_height;
extern bool no_size;

class DirectInputPassthrough final : public IDirectInputA {
 public:
  DirectInputPassthrough() = default;

  HRESULT QueryInterface(const GUID& iid, void** out) override;
  uint32_t AddRef() override;
  uint32_t Release() override;
  HRESULT CreateDevice(const GUID& guid, IDirectInputDeviceA** out, IUnknown* outer) override;
  HRESULT EnumDevices(uint32_t device_type, LPDIENUMDEVICESCALLBACKA callback, void* context,
                      uint32_t flags) override;
  HRESULT GetDeviceStatus(const GUID& guid) override;
  HRESULT RunControlPanel(HWND owner, uint32_t flags) override;
  HRESULT Initialize(HINSTANCE instance, uint32_t version) override;
  virtual ~DirectInputPassthrough() = default;

  // Where the inner library puts the object it creates.
  IDirectInputA** inner_slot() { return &m_pInner; }

 private:
  IDirectInputA* m_pInner = nullptr;
};

// What the mouse and keyboard wrappers share: their fields and the
// operations that only forward.
class DevicePassthrough : public IDirectInputDeviceA {
 public:
  HRESULT QueryInterface(const GUID& iid, void** out) override;
  uint32_t AddRef() override;
  uint32_t Release() override;
  HRESULT GetProperty(const GUID* property, DIPROPHEADER* header) override;
  HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) override;
  HRESULT Acquire() override;
  HRESULT Unacquire() override;
  HRESULT Initialize(HINSTANCE instance, uint32_t version, const GUID& guid) override;

  // Where the inner library puts the device it creates.
  IDirectInputDeviceA** inner_slot() { return &m_pInner; }

 protected:
  explicit DevicePassthrough(IDirectInputA* parent) : m_pParent(parent) {}
  ~DevicePassthrough() = default;

  HWND m_hWindow = nullptr;
  IDirectInputA* m_pParent;
  IDirectInputDeviceA* m_pInner = nullptr;
};

// The operations of a wrapper's own, which trace with its class name and
// forward. NAME is the class name.
template <const char* NAME>
class DeviceOwnPassthrough : public DevicePassthrough {
 public:
  HRESULT GetCapabilities(DIDEVCAPS* caps) override;
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context, uint32_t flags) override;
  HRESULT GetDeviceState(uint32_t size, void* data) override;
  HRESULT GetDeviceData(uint32_t object_size, DIDEVICEOBJECTDATA* data, uint32_t* count, uint32_t flags) override;
  HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
  HRESULT SetEventNotification(void* event) override;
  HRESULT SetCooperativeLevel(HWND window, uint32_t flags) override;
  HRESULT GetObjectInfo(DIDEVICEOBJECTINSTANCEA* info, uint32_t object, uint32_t how) override;
  HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* info) override;
  HRESULT RunControlPanel(HWND owner, uint32_t flags) override;

 protected:
  using DevicePassthrough::DevicePassthrough;
  ~DeviceOwnPassthrough() = default;
};

inline constexpr char MOUSE_CLASS[] = "DIMousePassthrough";
inline constexpr char KEYBOARD_CLASS[] = "DIKeyboardPassthrough";

// The mouse: a failed state read may be tried again, and the cooperative
// level is always exclusive and foreground.
class DIMousePassthrough final : public DeviceOwnPassthrough<MOUSE_CLASS> {
 public:
  explicit DIMousePassthrough(IDirectInputA* parent) : DeviceOwnPassthrough(parent) {}

  HRESULT GetDeviceState(uint32_t size, void* data) override;
  HRESULT SetCooperativeLevel(HWND window, uint32_t flags) override;
  virtual ~DIMousePassthrough() = default;
};

class DIKeyboardPassthrough final : public DeviceOwnPassthrough<KEYBOARD_CLASS> {
 public:
  explicit DIKeyboardPassthrough(IDirectInputA* parent) : DeviceOwnPassthrough(parent) {}
  virtual ~DIKeyboardPassthrough() = default;
};

}  // namespace keymux
