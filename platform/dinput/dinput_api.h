// The DirectInput interfaces the game talks to: the entry point, the input
// object and its devices, with the records, constants and result codes they
// use. The interfaces are abstract classes whose virtual operations sit in
// the fixed slot order the game and keymux rely on; the dinput library
// implements them for the system keyboard and mouse, keymux wraps them.
#pragma once

#include <cstdint>

using HRESULT = int32_t;
using HWND = void*;       // a window, as the platform hands it out
using HINSTANCE = void*;  // the program instance (unused on this platform)

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};

constexpr bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

// The interface version the game asks for.
constexpr uint32_t DIRECTINPUT_VERSION = 0x0300;

// Results.
constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_PROPNOEFFECT = 1;
constexpr HRESULT DIERR_UNSUPPORTED = HRESULT(0x80004001u);
constexpr HRESULT DIERR_NOINTERFACE = HRESULT(0x80004002u);
constexpr HRESULT DIERR_GENERIC = HRESULT(0x80004005u);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = HRESULT(0x80070005u);
constexpr HRESULT DIERR_NOTACQUIRED = HRESULT(0x8007000Cu);
constexpr HRESULT DIERR_OUTOFMEMORY = HRESULT(0x8007000Eu);
constexpr HRESULT DIERR_NOTINITIALIZED = HRESULT(0x80070015u);
constexpr HRESULT DIERR_INPUTLOST = HRESULT(0x8007001Eu);
constexpr HRESULT DIERR_INVALIDPARAM = HRESULT(0x80070057u);
constexpr HRESULT DIERR_ACQUIRED = HRESULT(0x800700AAu);
constexpr HRESULT DIERR_DEVICENOTREG = HRESULT(0x80040154u);

// Device GUIDs. Only the first field tells the system devices apart.
inline constexpr GUID GUID_SysMouse{0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_SysKeyboard{0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_Joystick{0x6F1D2B70, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// Interface identifiers for QueryInterface. The identifiers are inline so that
// the inline data formats below point at one object in every file.
inline constexpr GUID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr GUID IID_IDirectInputA{0x89521360, 0xAA8A, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID IID_IDirectInputDeviceA{0x5944E680, 0xC92E, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// Object type GUIDs of the standard data formats.
inline constexpr GUID GUID_XAxis{0xA36D02E0, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_YAxis{0xA36D02E1, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_ZAxis{0xA36D02E2, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_Button{0xA36D02F0, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_Key{0x55728220, 0xD33C, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// Cooperative levels.
constexpr uint32_t DISCL_EXCLUSIVE = 0x1;
constexpr uint32_t DISCL_NONEXCLUSIVE = 0x2;
constexpr uint32_t DISCL_FOREGROUND = 0x4;
constexpr uint32_t DISCL_BACKGROUND = 0x8;

// Device types and enumeration.
constexpr uint32_t DIDEVTYPE_DEVICE = 1;
constexpr uint32_t DIDEVTYPE_MOUSE = 2;
constexpr uint32_t DIDEVTYPE_KEYBOARD = 3;
constexpr uint32_t DIDEVTYPE_JOYSTICK = 4;
constexpr uint32_t DIEDFL_ALLDEVICES = 0;
constexpr uint32_t DIEDFL_ATTACHEDONLY = 1;
constexpr int DIENUM_STOP = 0;
constexpr int DIENUM_CONTINUE = 1;
constexpr uint32_t DIDC_ATTACHED = 1;

// Data format object types and flags.
constexpr uint32_t DIDFT_RELAXIS = 0x1;
constexpr uint32_t DIDFT_ABSAXIS = 0x2;
constexpr uint32_t DIDFT_AXIS = 0x3;
constexpr uint32_t DIDFT_PSHBUTTON = 0x4;
constexpr uint32_t DIDFT_TGLBUTTON = 0x8;
constexpr uint32_t DIDFT_BUTTON = 0xC;
constexpr uint32_t DIDFT_ANYINSTANCE = 0xFFFF00;
constexpr uint32_t DIDFT_OPTIONAL = 0x80000000;
constexpr uint32_t DIDF_ABSAXIS = 1;
constexpr uint32_t DIDF_RELAXIS = 2;
constexpr uint32_t didft_make_instance(uint32_t n) { return n << 8; }

// Property identifiers are small numbers passed where a GUID pointer goes.
inline const GUID* make_diprop(uintptr_t n) { return reinterpret_cast<const GUID*>(n); }
inline uintptr_t diprop_number(const GUID* p) { return reinterpret_cast<uintptr_t>(p); }
constexpr uintptr_t DIPROP_BUFFERSIZE_ID = 1;
constexpr uintptr_t DIPROP_AXISMODE_ID = 2;
inline const GUID* const DIPROP_BUFFERSIZE = make_diprop(DIPROP_BUFFERSIZE_ID);
inline const GUID* const DIPROP_AXISMODE = make_diprop(DIPROP_AXISMODE_ID);
constexpr uint32_t DIPROPAXISMODE_ABS = 0;
constexpr uint32_t DIPROPAXISMODE_REL = 1;
constexpr uint32_t DIPH_DEVICE = 0;
constexpr uint32_t DIPH_BYOFFSET = 1;
constexpr uint32_t DIPH_BYID = 2;

struct DIPROPHEADER {
  uint32_t dwSize;
  uint32_t dwHeaderSize;
  uint32_t dwObj;
  uint32_t dwHow;
};

struct DIPROPDWORD {
  DIPROPHEADER diph;
  uint32_t dwData;
};

struct DIOBJECTDATAFORMAT {
  const GUID* pguid;
  uint32_t dwOfs;
  uint32_t dwType;
  uint32_t dwFlags;
};

struct DIDATAFORMAT {
  uint32_t dwSize;
  uint32_t dwObjSize;
  uint32_t dwFlags;
  uint32_t dwDataSize;
  uint32_t dwNumObjs;
  const DIOBJECTDATAFORMAT* rgodf;
};

struct DIDEVCAPS {
  uint32_t dwSize;
  uint32_t dwFlags;
  uint32_t dwDevType;
  uint32_t dwAxes;
  uint32_t dwButtons;
  uint32_t dwPOVs;
};

struct DIDEVICEOBJECTINSTANCEA {
  uint32_t dwSize;
  GUID guidType;
  uint32_t dwOfs;
  uint32_t dwType;
  uint32_t dwFlags;
  char tszName[260];
};

struct DIDEVICEINSTANCEA {
  uint32_t dwSize;
  GUID guidInstance;
  GUID guidProduct;
  uint32_t dwDevType;
  char tszInstanceName[260];
  char tszProductName[260];
};

struct DIDEVICEOBJECTDATA {
  uint32_t dwOfs;
  uint32_t dwData;
  uint32_t dwTimeStamp;
  uint32_t dwSequence;
};

// The standard mouse state: x, y and wheel motion, then four button bytes
// (0x80 while down).
struct DIMOUSESTATE {
  int32_t lX;
  int32_t lY;
  int32_t lZ;
  uint8_t rgbButtons[4];
};
static_assert(sizeof(DIMOUSESTATE) == 16);

using LPDIENUMDEVICESCALLBACKA = int (*)(const DIDEVICEINSTANCEA* device, void* context);
using LPDIENUMDEVICEOBJECTSCALLBACKA = int (*)(const DIDEVICEOBJECTINSTANCEA* object, void* context);

// The standard data formats: the mouse's 16-byte state and the keyboard's
// 256 bytes by scan code.
namespace dinput_formats {
inline constexpr DIOBJECTDATAFORMAT MOUSE_OBJECTS[7] = {
    {&GUID_XAxis, 0, DIDFT_AXIS | DIDFT_ANYINSTANCE, 0},
    {&GUID_YAxis, 4, DIDFT_AXIS | DIDFT_ANYINSTANCE, 0},
    {&GUID_ZAxis, 8, DIDFT_AXIS | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL, 0},
    {nullptr, 12, DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0},
    {nullptr, 13, DIDFT_BUTTON | DIDFT_ANYINSTANCE, 0},
    {nullptr, 14, DIDFT_BUTTON | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL, 0},
    {nullptr, 15, DIDFT_BUTTON | DIDFT_ANYINSTANCE | DIDFT_OPTIONAL, 0},
};
struct KEY_OBJECTS {
  DIOBJECTDATAFORMAT objects[256];
  constexpr KEY_OBJECTS() : objects{} {
    for (uint32_t i = 0; i < 256; ++i)
      objects[i] = {&GUID_Key, i, DIDFT_BUTTON | DIDFT_OPTIONAL | didft_make_instance(i), 0};
  }
};
inline constexpr KEY_OBJECTS KEYBOARD_OBJECTS{};
}  // namespace dinput_formats

inline constexpr DIDATAFORMAT c_dfDIMouse{sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_RELAXIS, 16, 7,
                                          dinput_formats::MOUSE_OBJECTS};
inline constexpr DIDATAFORMAT c_dfDIKeyboard{sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 256, 256,
                                             dinput_formats::KEYBOARD_OBJECTS.objects};

// The interfaces. Objects count their references and free themselves on the
// last Release; nobody deletes them through these types.
class IUnknown {
 public:
  virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IDirectInputDeviceA : public IUnknown {
 public:
  virtual HRESULT GetCapabilities(DIDEVCAPS* caps) = 0;
  virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context, uint32_t flags) = 0;
  virtual HRESULT GetProperty(const GUID* property, DIPROPHEADER* header) = 0;
  virtual HRESULT SetProperty(const GUID* property, const DIPROPHEADER* header) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  virtual HRESULT GetDeviceState(uint32_t size, void* data) = 0;
  virtual HRESULT GetDeviceData(uint32_t object_size, DIDEVICEOBJECTDATA* data, uint32_t* count, uint32_t flags) = 0;
  virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  virtual HRESULT SetEventNotification(void* event) = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, uint32_t flags) = 0;
  virtual HRESULT GetObjectInfo(DIDEVICEOBJECTINSTANCEA* info, uint32_t object, uint32_t how) = 0;
  virtual HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* info) = 0;
  virtual HRESULT RunControlPanel(HWND owner, uint32_t flags) = 0;
  virtual HRESULT Initialize(HINSTANCE instance, uint32_t version, const GUID& guid) = 0;

 protected:
  ~IDirectInputDeviceA() = default;
};

class IDirectInputA : public IUnknown {
 public:
  virtual HRESULT CreateDevice(const GUID& guid, IDirectInputDeviceA** out, IUnknown* outer) = 0;
  virtual HRESULT EnumDevices(uint32_t device_type, LPDIENUMDEVICESCALLBACKA callback, void* context,
                              uint32_t flags) = 0;
  virtual HRESULT GetDeviceStatus(const GUID& guid) = 0;
  virtual HRESULT RunControlPanel(HWND owner, uint32_t flags) = 0;
  virtual HRESULT Initialize(HINSTANCE instance, uint32_t version) = 0;

 protected:
  ~IDirectInputA() = default;
};

// The one entry point, exported by dinput and by keymux.
using DIRECTINPUTCREATEA = HRESULT (*)(HINSTANCE instance, uint32_t version, IDirectInputA** out, IUnknown* outer);
extern "C" __attribute__((visibility("default"))) HRESULT DirectInputCreateA(HINSTANCE instance, uint32_t version,
                                                                             IDirectInputA** out, IUnknown* outer);

// The file name under which the dinput library is loaded.
constexpr const char* DINPUT_LIBRARY_NAME = "libdinput.so";
