// keymux against a recording dinput library: copies of keymux and the fake
// (under the real library's file name) go into a directory of their own for
// each case, so each case starts from keymux's state at load.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "keymux/keymux.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/input_state.h"
#include "tests/keymux/fake_dinput.h"

namespace fs = std::filesystem;

namespace {

// A directory with keymux and, unless told otherwise, a dinput library.
class KEYMUX_COPY {
 public:
  // The files must be in place before keymux is loaded. A null dinput leaves the directory without
  // that library, and another path puts that file under the real library's name.
  explicit KEYMUX_COPY(const char* dinput = FAKE_DINPUT_PATH) {
    // mkdtemp writes the chosen name over the X characters, so it needs a string it can modify.
    std::string pattern = (fs::temp_directory_path() / "keymux-XXXXXX").string();
    m_Dir = mkdtemp(pattern.data());
    fs::copy_file(fs::path(VES_OUT_DIR) / "libkeymux.so", m_Dir / "libkeymux.so");
    if (dinput) fs::copy_file(dinput, m_Dir / DINPUT_LIBRARY_NAME);
    // A new file at a new path is loaded as a separate library with its own globals. RTLD_LOCAL
    // keeps its DirectInputCreateA, a name the fake exports too, out of the lookups of libraries
    // loaded later.
    m_pKeymux = dlopen((m_Dir / "libkeymux.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_TRUE(m_pKeymux) << dlerror();
    create = reinterpret_cast<DIRECTINPUTCREATEA>(dlsym(m_pKeymux, "DirectInputCreateA"));
    EXPECT_TRUE(create);
    ves::files::set_current_dir(m_Dir.string());
  }
  // Removing the files does not disturb the loaded libraries, whose mappings outlive the file
  // names. The error_code overload reports a failed removal without throwing from the destructor.
  ~KEYMUX_COPY() {
    std::error_code ignored;
    fs::remove_all(m_Dir, ignored);
  }

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // test calls create.
  void write_cfg(const std::string& text) { std::ofstream(m_Dir / "renderer.cfg") << text; }

  // The fake's state (the library keymux loaded, once it has).
  FAKE_DINPUT* fake() {
    // Opening a file that is already loaded returns the same instance, so this reaches the state
    // keymux's calls change. Called before create, it loads the library early, which lets a test
    // set results in advance. It needs the fake: the bare library has no fake_dinput_state to
    // call.
    void* lib = dlopen((m_Dir / DINPUT_LIBRARY_NAME).c_str(), RTLD_NOW | RTLD_LOCAL);
    return reinterpret_cast<FAKE_DINPUT_STATE>(dlsym(lib, "fake_dinput_state"))();
  }

  DIRECTINPUTCREATEA create = nullptr;

 private:
  fs::path m_Dir;
  void* m_pKeymux = nullptr;
};

// Only the address matters, as a non-null window handle; the fake ignores it.
int window_object;
HWND const WINDOW = &window_object;

enum STEP {
  MOUSE_LEVEL,       // the game's mouse level, 0xA
  KEYBOARD_LEVEL,    // the game's keyboard level, 0xA
  MOUSE_FAILED_READ, // the mouse read fails once (input lost), the next read works
  KEYBOARD_READ,
  JOYSTICK,          // create a joystick device
  MOUSE_RELEASE,
};

struct CASE {
  const char* name;
  std::optional<std::string> cfg;  // renderer.cfg, or none
  int32_t cursor_x, cursor_y;
  std::vector<STEP> steps;
  std::vector<std::string> calls;  // what the fake receives after the devices are made
};

const std::string LONG_WORD(300, 'w');
// 7 + 293 = 300 characters that still begin with a valid size, so its case can tell whether the
// 640 took effect: the cursor at 641 must prevent the re-acquire.
const std::string LONG_SIZE = "640x480" + std::string(293, 'x');

// A failed mouse read is followed by Acquire and a second read only where the level was set and
// the cursor is within the area or no size is known. The edges count as inside: 640,480
// re-acquires, while 641 across or 481 down does not. Level 0xA is non-exclusive (2) plus
// background (8), and the mouse's 5 is exclusive (1) plus foreground (4).
const std::vector<CASE> CASES = {
    {"no renderer.cfg: re-acquires anywhere", std::nullopt, 5000, 5000, {MOUSE_LEVEL, MOUSE_FAILED_READ},
     {"mouse SetCooperativeLevel 0x5", "mouse GetDeviceState 16 -> 0x8007001E", "mouse Acquire",
      "mouse GetDeviceState 16 -> 0x0"}},
    {"640x480, cursor on the corner", "area 640x480 1", 640, 480, {MOUSE_LEVEL, MOUSE_FAILED_READ},
     {"mouse SetCooperativeLevel 0x5", "mouse GetDeviceState 16 -> 0x8007001E", "mouse Acquire",
      "mouse GetDeviceState 16 -> 0x0"}},
    {"640x480, cursor right of the area", "area 640x480 1", 641, 0, {MOUSE_LEVEL, MOUSE_FAILED_READ},
     {"mouse SetCooperativeLevel 0x5", "mouse GetDeviceState 16 -> 0x8007001E"}},
    {"640x480, cursor below the area", "area 640x480 1", 0, 481, {MOUSE_LEVEL, MOUSE_FAILED_READ},
     {"mouse SetCooperativeLevel 0x5", "mouse GetDeviceState 16 -> 0x8007001E"}},
    {"a width alone keeps the no-size flag", "area 640 1", 5000, 5000, {MOUSE_LEVEL, MOUSE_FAILED_READ},
     {"mouse SetCooperativeLevel 0x5", "mouse GetDeviceState 16 -> 0x8007001E", "mouse Acquire",
      "mouse GetDeviceState 16 -> 0x0"}},
    {"a 300-character first field", LONG_WORD + " 640x480 1\n", 641, 0, {MOUSE_LEVEL, MOUSE_FAILED_READ},
     {"mouse SetCooperativeLevel 0x5", "mouse GetDeviceState 16 -> 0x8007001E"}},
    {"a 300-character size field", "area " + LONG_SIZE + " 1\n", 641, 0, {MOUSE_LEVEL, MOUSE_FAILED_READ},
     {"mouse SetCooperativeLevel 0x5", "mouse GetDeviceState 16 -> 0x8007001E"}},
    {"a failed read before the level is set", std::nullopt, 0, 0, {MOUSE_FAILED_READ},
     {"mouse GetDeviceState 16 -> 0x8007001E"}},
    {"levels 0xA: the mouse gets 5, the keyboard 0xA", std::nullopt, 0, 0, {MOUSE_LEVEL, KEYBOARD_LEVEL},
     {"mouse SetCooperativeLevel 0x5", "keyboard SetCooperativeLevel 0xA"}},
    {"the keyboard read forwards", std::nullopt, 0, 0, {KEYBOARD_READ}, {"keyboard GetDeviceState 256 -> 0x0"}},
    {"a joystick is made unwrapped", std::nullopt, 0, 0, {JOYSTICK}, {"input CreateDevice 0x6F1D2B70 outer"}},
    {"Release counts on the inner device", std::nullopt, 0, 0, {MOUSE_RELEASE}, {"mouse Release"}},
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// case.
void PrintTo(const CASE& c, std::ostream* os) { *os << c.name; }

class KeymuxCase : public testing::TestWithParam<CASE> {};

TEST_P(KeymuxCase, PassesTheRightCallsOn) {
  const CASE& c = GetParam();
  KEYMUX_COPY copy;
  if (c.cfg) copy.write_cfg(*c.cfg);
  // The configuration and cursor are set before keymux makes any object, so they hold from its
  // first call.
  ves::os::input::set_cursor(c.cursor_x, c.cursor_y);

  IDirectInputA* input = nullptr;
  ASSERT_EQ(copy.create(nullptr, DIRECTINPUT_VERSION, &input, nullptr), DI_OK);
  ASSERT_TRUE(input);
  IDirectInputDeviceA* keyboard = nullptr;
  IDirectInputDeviceA* mouse = nullptr;
  ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
  // The mouse is made last so that last_device is its inner device; the wrapping check below
  // depends on this order.
  ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
  FAKE_DINPUT* fake = copy.fake();
  EXPECT_NE(static_cast<void*>(mouse), fake->last_device) << "the mouse is wrapped";
  // Drops the creation calls, so the expected lists cover the steps alone.
  fake->calls.clear();

  for (STEP step : c.steps) {
    switch (step) {
      case MOUSE_LEVEL:
        EXPECT_EQ(mouse->SetCooperativeLevel(WINDOW, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
        break;
      case KEYBOARD_LEVEL:
        EXPECT_EQ(keyboard->SetCooperativeLevel(WINDOW, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
        break;
      case MOUSE_FAILED_READ: {
        // Replaces the queue with a single failure; any read after it succeeds.
        fake->reads = {DIERR_INPUTLOST};
        uint8_t state[16] = {};
        // Taken before the read, because a successful read counts fill up.
        uint8_t fill = fake->fill;
        EXPECT_EQ(mouse->GetDeviceState(16, state), DIERR_INPUTLOST) << "the caller sees the first result";
        // The last recorded call tells whether keymux read again: without a retry it ends in the
        // failure code.
        bool read_again = fake->calls.back() == "mouse GetDeviceState 16 -> 0x0";
        // The last of the 16 bytes shows that the whole buffer was filled; without a retry it
        // keeps its initial 0.
        EXPECT_EQ(state[15], read_again ? fill : 0) << "a second read leaves fresh data";
        break;
      }
      case KEYBOARD_READ: {
        uint8_t state[256] = {};
        int64_t before = ves::os::now_us();
        EXPECT_EQ(keyboard->GetDeviceState(256, state), DI_OK);
        // 5000 microseconds is a lower bound only, since a pause may last longer than asked.
        EXPECT_GE(ves::os::now_us() - before, 5000) << "every read pauses 5 ms first";
        break;
      }
      case JOYSTICK: {
        IDirectInputDeviceA* joystick = nullptr;
        // Any non-null pointer serves as the outer object. The case expects the " outer" suffix,
        // so a joystick request must arrive with it intact.
        EXPECT_EQ(input->CreateDevice(GUID_Joystick, &joystick, reinterpret_cast<IUnknown*>(input)), DI_OK);
        EXPECT_EQ(static_cast<void*>(joystick), fake->last_device) << "the inner device itself";
        break;
      }
      case MOUSE_RELEASE:
        mouse->Release();
        break;
    }
  }
  // Compares the full list, so an extra, missing or reordered call fails the case.
  EXPECT_EQ(fake->calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeymuxCase, testing::ValuesIn(CASES), [](const auto& info) {
  std::string s;
  // Test names may hold only letters, digits and underscores: "640x480, cursor on the corner"
  // becomes "640x480__cursor_on_the_corner". Case names must stay distinct after this. The cast
  // keeps negative char values away from isalnum.
  for (char ch : std::string(info.param.name)) s += std::isalnum(uint8_t(ch)) ? ch : '_';
  return s;
});

// Both calls pass a non-null outer object, and the fake would add " outer" for it; the expected
// strings lack the suffix, so keymux must have passed null. The joystick case above expects the
// opposite.
TEST(Keymux, CreationPassesTheVersionAndNoOuterObject) {
  KEYMUX_COPY copy;
  IDirectInputA* input = nullptr;
  int outer = 0;
  ASSERT_EQ(copy.create(nullptr, DIRECTINPUT_VERSION, &input, reinterpret_cast<IUnknown*>(&outer)), DI_OK);
  IDirectInputDeviceA* mouse = nullptr;
  ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &mouse, reinterpret_cast<IUnknown*>(&outer)), DI_OK);
  EXPECT_EQ(copy.fake()->calls,
            (std::vector<std::string>{"DirectInputCreateA 0x300", "input CreateDevice 0x6F1D2B60"}));
}

TEST(Keymux, FailuresGiveTheErrorAndNoObject) {
  struct FAILURE {
    const char* name;
    const char* dinput;
    HRESULT create_result, device_result;
    // False when create itself must fail; true when create succeeds and the error comes from
    // CreateDevice.
    bool input_made;
    HRESULT expected;
  };
  const FAILURE failures[] = {
      {"no dinput library", nullptr, DI_OK, DI_OK, false, DIERR_GENERIC},
      {"no entry point", BARE_LIBRARY_PATH, DI_OK, DI_OK, false, DIERR_GENERIC},
      {"the input object is refused", FAKE_DINPUT_PATH, DIERR_OUTOFMEMORY, DI_OK, false, DIERR_OUTOFMEMORY},
      {"the devices are refused", FAKE_DINPUT_PATH, DI_OK, DIERR_DEVICENOTREG, true, DIERR_DEVICENOTREG},
  };
  for (const FAILURE& f : failures) {
    SCOPED_TRACE(f.name);
    KEYMUX_COPY copy(f.dinput);
    // Only the fake has results to set, and they must be in place before create is called.
    if (f.dinput && std::string(f.dinput) == FAKE_DINPUT_PATH) {
      copy.fake()->create_result = f.create_result;
      copy.fake()->device_result = f.device_result;
    }
    // Starts as a non-null address, so the null check afterwards proves that create cleared it.
    auto* input = reinterpret_cast<IDirectInputA*>(&copy);
    HRESULT r = copy.create(nullptr, DIRECTINPUT_VERSION, &input, nullptr);
    if (!f.input_made) {
      EXPECT_EQ(r, f.expected);
      EXPECT_EQ(input, nullptr);
      continue;
    }
    ASSERT_EQ(r, DI_OK);
    for (const GUID& guid : {GUID_SysMouse, GUID_SysKeyboard}) {
      // Non-null again for each GUID, so a pointer left untouched by the failed call would show.
      auto* device = reinterpret_cast<IDirectInputDeviceA*>(&copy);
      EXPECT_EQ(input->CreateDevice(guid, &device, nullptr), f.expected);
      EXPECT_EQ(device, nullptr);
    }
  }
}

}  // namespace
