#include "engine/core/settings.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/directories.h"
#include "platform/os/files.h"
#include "space/joystick_calibration.h"

GAME_SETTINGS game_settings;

namespace {

// The option lines 17 to 29: their scan format and their byte.
struct OptionLine {
  const char* format;
  uint8_t GAME_SETTINGS::*value;
};

constexpr OptionLine OPTION_LINES[13] = {
    {"vid trans %d\n", &GAME_SETTINGS::m_VidTrans},
    {"anim trans %d\n", &GAME_SETTINGS::m_AnimTrans},
    {"global sound %d\n", &GAME_SETTINGS::m_GlobalSound},
    {"planet music %d\n", &GAME_SETTINGS::m_PlanetMusic},
    {"space music %d\n", &GAME_SETTINGS::m_SpaceMusic},
    {"space sfx %d\n", &GAME_SETTINGS::m_SpaceSfx},
    {"booth sfx %d\n", &GAME_SETTINGS::m_BoothSfx},
    {"comp speech %d\n", &GAME_SETTINGS::m_CompSpeech},
    {"engine noise %d\n", &GAME_SETTINGS::m_EngineNoise},
    {"graphic detail %d\n", &GAME_SETTINGS::m_GraphicDetail},
    {"control method %d\n", &GAME_SETTINGS::m_ControlMethod},
    {"orientation %d\n", &GAME_SETTINGS::m_Orientation},
    {"invulnerability %d\n", &GAME_SETTINGS::m_Invulnerability},
};

// The file's lines, each read whole whatever its length; the newline and a
// carriage return before it are not part of the line.
class LineReader {
 public:
  explicit LineReader(std::string text) : text_(std::move(text)) {}

  // False at the end of the file.
  bool next(std::string* line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    *line = text_.substr(pos_, end - pos_);
    if (!line->empty() && line->back() == '\r') line->pop_back();
    pos_ = end + 1;
    return true;
  }

 private:
  std::string text_;
  size_t pos_ = 0;
};

// One value of a "key %d" line: false (value untouched) when the line is
// missing or does not parse.
bool scan_int(LineReader& in, const char* format, int* value) {
  std::string line;
  if (!in.next(&line)) return false;
  return std::sscanf(line.c_str(), format, value) == 1;
}

bool read_whole(std::FILE* f, std::string* out) {
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->append(buf, n);
  return !std::ferror(f);
}

void append(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append(std::string* out, const char* format, ...) {
  char buf[128];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  if (n > 0) out->append(buf, size_t(n) < sizeof buf ? size_t(n) : sizeof buf - 1);
}

}  // namespace

int read_settings() {
  std::FILE* f = ves::files::open("GLOM.FIX", "r");
  if (!f) return 0;
  std::string text;
  read_whole(f, &text);
  std::fclose(f);
  LineReader in(std::move(text));

  in.next(&game_settings.cd_path);
  in.next(&game_settings.install_path);

  int joy_on = 0, throttle_on = 0;
  float dead = 0.1f;
  int cx = 0, cy = 0, lx = 0, ly = 0, rx = 0, ry = 0;
  int joy2 = 0, cy2 = 0, ly2 = 0, ry2 = 0;
  int joy1 = 0;
  scan_int(in, "JoyOn %d\n", &joy_on);
  scan_int(in, "ThrottleOn %d\n", &throttle_on);
  if (scan_int(in, "Joy %d\n", &joy1)) {
    std::string line;
    bool dead_read = in.next(&line) && std::sscanf(line.c_str(), "Joy Dead %f\n", &dead) == 1;
    if (!dead_read) {
      dead = 0.1f;
      joy_on = throttle_on = 0;
    }
    // Lines 7 to 16 are read in any case; without a dead zone their values
    // count as 0.
    struct {
      const char* format;
      int* value;
    } const lines[] = {{"Joy cx %d\n", &cx},  {"Joy cy %d\n", &cy},   {"Joy lx %d\n", &lx},
                       {"Joy ly %d\n", &ly},  {"Joy rx %d\n", &rx},   {"Joy ry %d\n", &ry},
                       {"Joy2 %d\n", &joy2},  {"Joy2 cy %d\n", &cy2}, {"Joy2 ly %d\n", &ly2},
                       {"Joy2 ry %d\n", &ry2}};
    for (const auto& l : lines) {
      scan_int(in, l.format, l.value);
      if (!dead_read) *l.value = 0;
    }
  } else {
    joy1 = 0;  // lines 6 to 16 are not read: the next line is taken as line 17
  }
  // The mode word (joy1 + 4 x joy2) is handed over in the file's design, but
  // the mode is set from the joystick's presence, not from these selectors.
  set_joystick_calibration(&joystick_calibration, dead, lx, ly, cx, cy, rx, ry, ly2, cy2, ry2,
                           joy_on, throttle_on);
  prepare_joystick_bands(&joystick_calibration);

  for (size_t i = 0; i < 13; ++i) {
    std::string line;
    if (!in.next(&line)) {
      if (i == 12) game_settings.m_Invulnerability = 0;
      continue;
    }
    int v;
    if (std::sscanf(line.c_str(), OPTION_LINES[i].format, &v) == 1)
      game_settings.*(OPTION_LINES[i].value) = uint8_t(v);
  }
  return 1;
}

std::string format_settings(const GAME_SETTINGS& s, const JOYSTICK_CALIBRATION& c) {
  std::string out;
  out += s.cd_path + "\n";
  out += s.install_path + "\n";
  append(&out, "JoyOn %d\n", c.m_JoyOn);
  append(&out, "ThrottleOn %d\n", c.m_ThrottleOn);
  append(&out, "Joy %d\n", c.m_JoyMode & 1);
  append(&out, "Joy Dead %f\n", double(c.m_JoyDead));
  append(&out, "Joy cx %d\n", c.m_CentreX);
  append(&out, "Joy cy %d\n", c.m_CentreY);
  append(&out, "Joy lx %d\n", c.m_LowX);
  append(&out, "Joy ly %d\n", c.m_LowY);
  append(&out, "Joy rx %d\n", c.m_HighX);
  append(&out, "Joy ry %d\n", c.m_HighY);
  append(&out, "Joy2 %d\n", (c.m_JoyMode >> 2) & 1);
  append(&out, "Joy2 cy %d\n", c.m_ThrottleCentre);
  append(&out, "Joy2 ly %d\n", c.m_ThrottleLow);
  append(&out, "Joy2 ry %d\n", c.m_ThrottleHigh);
  for (const auto& line : OPTION_LINES) append(&out, line.format, int(s.*(line.value)));
  return out;
}

int write_settings(const JOYSTICK_CALIBRATION& calibration) {
  // A failure keeps the old file whole and is said on standard error, for
  // both options screens; the options stay in force for this run.
  if (!change_dir(game_settings.install_path.c_str())) {
    std::fprintf(stderr, "GLOM.FIX: cannot be written: no directory %s\n", game_settings.install_path.c_str());
    return 0;
  }
  errno = 0;
  if (ves::files::write_atomic("GLOM.FIX", format_settings(game_settings, calibration))) return 1;
  const int error = errno;
  std::fprintf(stderr, "GLOM.FIX: cannot be written%s%s\n", error ? ": " : "", error ? std::strerror(error) : "");
  return 0;
}
