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
std::vector<int32_t> settings_bad_lines;

const SETTINGS_OPTION_LINE SETTINGS_OPTION_LINES[SETTINGS_OPTION_COUNT] = {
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

namespace {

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

SETTINGS_READING parse_settings(const std::string& text, const GAME_SETTINGS& before) {
  SETTINGS_READING r;
  r.m_Settings = before;
  GAME_SETTINGS& s = r.m_Settings;
  LineReader in(text);
  int32_t line_number = 0;
  // One "key %d" (or %f) line: false when the file has ended; a line that
  // is there but does not read is noted.
  auto scan = [&](const char* format, auto* value) {
    std::string line;
    if (!in.next(&line)) return false;
    ++line_number;
    if (std::sscanf(line.c_str(), format, value) == 1) return true;
    r.m_BadLines.push_back(line_number);
    return false;
  };
  if (in.next(&s.cd_path)) ++line_number;
  if (in.next(&s.install_path)) ++line_number;

  scan("JoyOn %d\n", &r.m_JoyOn);
  scan("ThrottleOn %d\n", &r.m_ThrottleOn);
  if (scan("Joy %d\n", &r.m_Joy1)) {
    const bool dead_read = scan("Joy Dead %f\n", &r.m_Dead);
    if (!dead_read) {
      r.m_Dead = 0.1f;
      r.m_JoyOn = r.m_ThrottleOn = 0;
    }
    // Lines 7 to 16 are read in any case; without a dead zone their values
    // count as 0.
    struct {
      const char* format;
      int* value;
    } const lines[] = {{"Joy cx %d\n", &r.m_CentreX},  {"Joy cy %d\n", &r.m_CentreY},
                       {"Joy lx %d\n", &r.m_LowX},     {"Joy ly %d\n", &r.m_LowY},
                       {"Joy rx %d\n", &r.m_HighX},    {"Joy ry %d\n", &r.m_HighY},
                       {"Joy2 %d\n", &r.m_Joy2},       {"Joy2 cy %d\n", &r.m_ThrottleCentre},
                       {"Joy2 ly %d\n", &r.m_ThrottleLow}, {"Joy2 ry %d\n", &r.m_ThrottleHigh}};
    for (const auto& l : lines) {
      scan(l.format, l.value);
      if (!dead_read) *l.value = 0;
    }
  } else {
    r.m_Joy1 = 0;  // lines 6 to 16 are not read: the next line is taken as line 17
  }
  for (size_t i = 0; i < 13; ++i) {
    int v;
    std::string line;
    if (!in.next(&line)) {
      if (i == 12) s.m_Invulnerability = 0;
      continue;
    }
    ++line_number;
    if (std::sscanf(line.c_str(), SETTINGS_OPTION_LINES[i].format, &v) == 1) s.*(SETTINGS_OPTION_LINES[i].value) = uint8_t(v);
    else r.m_BadLines.push_back(line_number);
  }
  return r;
}

int read_settings() {
  std::FILE* f = ves::files::open("GLOM.FIX", "r");
  if (!f) return 0;
  std::string text;
  read_whole(f, &text);
  std::fclose(f);
  SETTINGS_READING r = parse_settings(text, game_settings);
  game_settings = r.m_Settings;
  settings_bad_lines = r.m_BadLines;
  // The mode word (joy1 + 4 x joy2) is handed over in the file's design, but
  // the mode is set from the joystick's presence, not from these selectors.
  set_joystick_calibration(&joystick_calibration, r.m_Dead, r.m_LowX, r.m_LowY, r.m_CentreX, r.m_CentreY,
                           r.m_HighX, r.m_HighY, r.m_ThrottleLow, r.m_ThrottleCentre, r.m_ThrottleHigh, r.m_JoyOn,
                           r.m_ThrottleOn);
  prepare_joystick_bands(&joystick_calibration);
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
  for (const auto& line : SETTINGS_OPTION_LINES) append(&out, line.format, int(s.*(line.value)));
  return out;
}

namespace {

// A file read at start with lines that did not read is kept whole as
// GLOM.FIX.bak before the first write replaces it, and the pilot is told
// which lines they were: the writer puts every value back in its place.
void keep_damaged_settings() {
  if (settings_bad_lines.empty()) return;
  std::string old_text;
  if (std::FILE* f = ves::files::open("GLOM.FIX", "r")) {
    read_whole(f, &old_text);
    std::fclose(f);
  }
  if (!ves::files::write_atomic("GLOM.FIX.bak", old_text)) return;
  std::string lines;
  for (size_t i = 0; i < settings_bad_lines.size(); ++i)
    lines += (i ? ", " : "") + std::to_string(settings_bad_lines[i]);
  std::fprintf(stderr, "GLOM.FIX: line%s %s did not read; the old file is kept as GLOM.FIX.bak\n",
               settings_bad_lines.size() > 1 ? "s" : "", lines.c_str());
  settings_bad_lines.clear();
}

}  // namespace

int write_settings(const JOYSTICK_CALIBRATION& calibration) {
  // A failure keeps the old file whole and is said on standard error, for
  // both options screens; the options stay in force for this run.
  if (!change_dir(game_settings.install_path.c_str())) {
    std::fprintf(stderr, "GLOM.FIX: cannot be written: no directory %s\n", game_settings.install_path.c_str());
    return 0;
  }
  keep_damaged_settings();
  errno = 0;
  if (ves::files::write_atomic("GLOM.FIX", format_settings(game_settings, calibration))) return 1;
  const int error = errno;
  std::fprintf(stderr, "GLOM.FIX: cannot be written%s%s\n", error ? ": " : "", error ? std::strerror(error) : "");
  return 0;
}
