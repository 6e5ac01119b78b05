// The mouse and keyboard pass-throughs. Both pause before each state read;
// the mouse is always set exclusive and foreground, and a failed mouse read
// re-acquires and reads again while the cursor is inside the renderer area.
#include <cstdint>

#include "keymux/passthrough.h"
#include "platform/os/clock.h"
#include "platform/os/input_state.h"

namespace keymux {

namespace {

unsigned low32(const void* p) { return unsigned(reinterpret_cast<uintptr_t>(p)); }

void pause_before_read() {
  if (read_sleep_ms) ves::os::sleep_ms(read_sleep_ms);
}

}  // namespace

// Shared by both wrappers: straight to the inner device, no trace.
HRESULT DevicePassthrough::QueryInterface(const GUID& iid, void** out) { return m_pInner->QueryInterface(iid, out); }
uint32_t DevicePassthrough::AddRef() { return m_pInner->AddRef(); }
uint32_t DevicePassthrough::Release() { return m_pInner->Release(); }
HRESULT DevicePassthrough::GetProperty(const GUID* property, DIPROPHEADER* header) {
  return m_pInner->GetProperty(property, header);
}
HRESULT DevicePassthrough::SetProperty(const GUID* property, const DIPROPHEADER* header) {
  return m_pInner->SetProperty(property, header);
}
HRESULT DevicePassthrough::Acquire() { return m_pInner->Acquire(); }
HRESULT DevicePassthrough::Unacquire() { return m_pInner->Unacquire(); }
HRESULT DevicePassthrough::Initialize(HINSTANCE instance, uint32_t version, const GUID& guid) {
  return m_pInner->Initialize(instance, version, guid);
}

// The operations of each wrapper's own.

template <const char* NAME>
HRESULT DeviceOwnPassthrough<NAME>::GetCapabilities(DIDEVCAPS* caps) {
  trace("%s::GetCapabilities(%08X)\r\n", NAME, low32(caps));
  return m_pInner->GetCapabilities(caps);
}

template <const char* NAME>
HRESULT DeviceOwnPassthrough<NAME>::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                                                uint32_t flags) {
  trace("%s::EnumObjects(%08X, %08X, %08X)\r\n", NAME, low32(reinterpret_cast<const void*>(callback)),
        low32(context), flags);
  return m_pInner->EnumObjects(callback, context, flags);
}

// Every state read pauses first.
template <const char* NAME>
HRESULT DeviceOwnPassthrough<NAME>::GetDeviceState(uint32_t size, void* data) {
  trace("%s::GetDeviceState(%08X, %08X)\r\n", NAME, size, low32(data));
  pause_before_read();
  return m_pInner->GetDeviceState(size, data);
}

template <const char* NAME>
HRESULT DeviceOwnPassthrough<NAME>::GetDeviceData(uint32_t object_size, DIDEVICEOBJECTDATA* data, uint32_t* count,
                                                  uint32_t flags) {
  trace("%s::GetDeviceData(%08X, %08X, %08X, %08X)\r\n", NAME, object_size, low32(data), low32(count), flags);
  return m_pInner->GetDeviceData(object_size, data, count, flags);
}

template <const char* NAME>
HRESULT DeviceOwnPassthrough<NAME>::SetDataFormat(const DIDATAFORMAT* format) {
  trace("%s::SetDataFormat(%08X)\r\n", NAME, low32(format));
  return m_pInner->SetDataFormat(format);
}

template <const char* NAME>
HRESULT DeviceOwnPassthrough<NAME>::SetEventNotification(void* event) {
  trace("%s::SetEventNotification(%08X)\r\n", NAME, low32(event));
  return m_pInner->SetEventNotification(event);
}

// The window is kept; the level goes on unchanged.
template <const char* NAME>
HRESULT DeviceOwnPassthrough<NAME>::SetCooperativeLevel(HWND window, uint32_t flags) {
  trace("%s::SetCooperativeLevel(%08X, %08X)\r\n", NAME, low32(window), flags);
  m_hWindow = window;
  return m_pInner->SetCooperativeLevel(window, flags);
}

template <const char* NAME>
HRESULT DeviceOwnPassthrough<NAME>::GetObjectInfo(DIDEVICEOBJECTINSTANCEA* info, uint32_t object, uint32_t how) {
  trace("%s::GetObjectInfo(%08X, %08X, %08X)\r\n", NAME, low32(info), object, how);
  return m_pInner->GetObjectInfo(info, object, how);
}

template <const char* NAME>
HRESULT DeviceOwnPassthrough<NAME>::GetDeviceInfo(DIDEVICEINSTANCEA* info) {
  trace("%s::GetDeviceInfo(%08X)\r\n", NAME, low32(info));
  return m_pInner->GetDeviceInfo(info);
}

template <const char* NAME>
HRESULT DeviceOwnPassthrough<NAME>::RunControlPanel(HWND owner, uint32_t flags) {
  trace("%s::RunControlPanel(%08X, %08X)\r\n", NAME, low32(owner), flags);
  return m_pInner->RunControlPanel(owner, flags);
}

template class DeviceOwnPassthrough<MOUSE_CLASS>;
template class DeviceOwnPassthrough<KEYBOARD_CLASS>;

// The mouse's own versions.

// A failed read gets one more try, after acquiring the device again, once a
// window is known and the cursor lies inside the renderer area (or no area
// was given). The caller still sees the first result.
HRESULT DIMousePassthrough::GetDeviceState(uint32_t size, void* data) {
  trace("DIMousePassthrough::GetDeviceState(%08X, %08X)\r\n", size, low32(data));
  pause_before_read();
  HRESULT r = m_pInner->GetDeviceState(size, data);
  if (r != DI_OK) {
    int32_t x = 0;
    int32_t y = 0;
    ves::os::input::cursor_position(x, y);
    if (m_hWindow && (no_size || (x <= area_width && y <= area_height))) {
      m_pInner->Acquire();
      m_pInner->GetDeviceState(size, data);
    }
  }
  return r;
}

// Whatever the game asks for, the mouse is exclusive and foreground.
HRESULT DIMousePassthrough::SetCooperativeLevel(HWND window, uint32_t flags) {
  trace("DIMousePassthrough::SetCooperativeLevel(%08X, %08X)\r\n", low32(window), flags);
  m_hWindow = window;
  return m_pInner->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
}

}  // namespace keymux
