// vdata settings [--json] FILE: a settings file as the game reads it: the
// paths, the joystick switches, dead zone and calibration, the 13 options by
// key, the stored control method decoded, and the lines that did not read.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/settings.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/vdata_command.h"

namespace {

// "vid trans %d\n" -> "vid trans".
std::string option_key(const char* format) {
  const std::string f(format);
  // Cuts at the first " %". A format without one comes back whole, since find then gives npos and
  // substr takes that as the full length.
  return f.substr(0, f.find(" %"));
}

const char* device_name(int method) {
  // The low two bits pick the device and the bits for 4, 8 and 16 pick the layout. A stored 9 is 8
  // + 1, a joystick with layout B. The value 3 in the low bits has no device.
  switch (method & 3) {
    case 0: return "mouse";
    case 1: return "joystick";
    case 2: return "joystick with throttle axis";
    default: return "unknown";
  }
}

const char* layout_name(int method) {
  // The bits are tested from the lowest up, so when several are set the lowest wins: 12 (4 + 8)
  // gives "A".
  if (method & 4) return "A";
  if (method & 8) return "B";
  if (method & 16) return "C";
  return "none";
}

// Pairs a printed key with a pointer to member, so the text and JSON printers walk one table and
// show the same values in the same order.
struct CalibrationValue {
  const char* key;
  int32_t SETTINGS_READING::*value;
};
// print_json puts these keys between quotes without escaping them, so a key must not contain a
// quote, a backslash or a control character.
constexpr CalibrationValue CALIBRATION[] = {
    {"centre x", &SETTINGS_READING::m_CentreX},       {"centre y", &SETTINGS_READING::m_CentreY},
    {"low x", &SETTINGS_READING::m_LowX},             {"low y", &SETTINGS_READING::m_LowY},
    {"high x", &SETTINGS_READING::m_HighX},           {"high y", &SETTINGS_READING::m_HighY},
    {"throttle centre", &SETTINGS_READING::m_ThrottleCentre}, {"throttle low", &SETTINGS_READING::m_ThrottleLow},
    {"throttle high", &SETTINGS_READING::m_ThrottleHigh},
};

void print_text(const SETTINGS_READING& r) {
  const GAME_SETTINGS& s = r.m_Settings;
  std::printf("cd path       %s\n", ves::tools::latin1_text(s.cd_path).c_str());
  std::printf("install path  %s\n", ves::tools::latin1_text(s.install_path).c_str());
  std::printf("JoyOn %d  ThrottleOn %d  Joy %d  Joy2 %d\n", r.m_JoyOn, r.m_ThrottleOn, r.m_Joy1, r.m_Joy2);
  std::printf("dead zone     %f\n", double(r.m_Dead));
  for (const CalibrationValue& c : CALIBRATION) std::printf("%-16s %d\n", c.key, r.*(c.value));
  // The option keys come from the format strings in SETTINGS_OPTION_LINES, so an option added
  // there shows up in both listings. The cast to int gives %d the argument type it needs.
  for (const SETTINGS_OPTION_LINE& o : SETTINGS_OPTION_LINES)
    std::printf("%-16s %d\n", option_key(o.format).c_str(), int(s.*(o.value)));
  std::printf("control method: %s, button layout %s, %s\n", device_name(s.m_ControlMethod),
              layout_name(s.m_ControlMethod), s.m_Orientation ? "inverted" : "not inverted");
  std::printf("lines not read:");
  if (r.m_BadLines.empty()) std::printf(" none");
  for (int32_t n : r.m_BadLines) std::printf(" %d", n);
  std::printf("\n");
}

void print_json(const char* file, const SETTINGS_READING& r) {
  using ves::tools::json_string;
  const GAME_SETTINGS& s = r.m_Settings;
  std::printf("{\"file\": %s, \"cd_path\": %s, \"install_path\": %s, ", json_string(file).c_str(),
              json_string(s.cd_path).c_str(), json_string(s.install_path).c_str());
  std::printf("\"JoyOn\": %d, \"ThrottleOn\": %d, \"Joy\": %d, \"Joy2\": %d, \"dead_zone\": %f, \"calibration\": {",
              r.m_JoyOn, r.m_ThrottleOn, r.m_Joy1, r.m_Joy2, double(r.m_Dead));
  // sep is empty for the first entry and ", " afterwards. The comma operator sets it inside the
  // loop's single statement, and it has to be emptied again before each new list.
  const char* sep = "";
  for (const CalibrationValue& c : CALIBRATION) std::printf("%s\"%s\": %d", sep, c.key, r.*(c.value)), sep = ", ";
  std::printf("}, \"options\": {");
  sep = "";
  for (const SETTINGS_OPTION_LINE& o : SETTINGS_OPTION_LINES)
    std::printf("%s%s: %d", sep, json_string(option_key(o.format)).c_str(), int(s.*(o.value))), sep = ", ";
  std::printf("}, \"control_method\": {\"value\": %d, \"device\": \"%s\", \"layout\": \"%s\", \"inverted\": %s}, ",
              int(s.m_ControlMethod), device_name(s.m_ControlMethod), layout_name(s.m_ControlMethod),
              s.m_Orientation ? "true" : "false");
  std::printf("\"lines_not_read\": [");
  sep = "";
  for (int32_t n : r.m_BadLines) std::printf("%s%d", sep, n), sep = ", ";
  std::printf("]}\n");
}

int run(int argc, char** argv) {
  // argv[0] is the command's own name, so one argument makes argc 2. The count is tested first
  // because argv[1] may not exist. A single argument is taken as the file name, whatever it is.
  bool json = argc == 3 && std::string(argv[1]) == "--json";
  if (argc != 2 && !json) {
    std::fprintf(stderr, "usage: vdata settings [--json] FILE\n");
    return 2;
  }
  const char* file = argv[argc - 1];
  // Binary mode hands the parser the file's bytes without any line-end translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vdata settings: %s: cannot be read\n", file);
    return 1;
  }
  std::stringstream text;
  // An empty file inserts nothing and sets the stream's fail bit, but text.str() is still an empty
  // string and is parsed as such.
  text << in.rdbuf();
  // Lines that do not read are listed in the output and do not change the exit code, which is 1
  // only for a file that cannot be opened and 2 for wrong usage.
  const SETTINGS_READING r = parse_settings(text.str(), GAME_SETTINGS{});
  if (json) print_json(file, r);
  else print_text(r);
  return 0;
}

}  // namespace

VDATA_COMMAND(settings, "settings", "[--json] FILE", run);
