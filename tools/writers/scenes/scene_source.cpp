/*
 * Converts a location between its line-based text and a LOCATION_SOURCE tree. The parser splits a
 * line into words, picks a reader by the first word and lets a LineReader walk the rest; it
 * remembers whether a channel or an object is open, so that lines below attach to the latest one.
 * The first error stops the parse and is reported with its line number. The formatter writes the
 * same grammar, with extra facts as '#' comments that the parser drops.
 */
#include "tools/writers/scenes/scene_source.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "tools/writers/scenes/script_text.h"

namespace ves::tools {

namespace {

const char* const WHEN_NAMES[] = {"forward", "backward", "both"};

// The whole word must be a number that fits int32: "12a" fails because only 2 of 3 characters are
// used, and 0xFFFFFFFF is out of range. A leading zero does not mean octal, so "010" is 10.
std::optional<int32_t> parse_number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  size_t used = 0;
  long long v = 0;
  // stoll throws for words without digits and for values beyond long long; both end as nullopt.
  try {
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
      v = std::stoll(s.substr(2), &used, 16), used += 2;
    else
      v = std::stoll(s, &used, 10);
  } catch (...) {
    return std::nullopt;
  }
  if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return int32_t(v);
}

// The words of one line after its keyword, read as keyword-value pairs and
// plain values.
class LineReader {
 public:
  // Holds references to the words and the error text, so both must outlive the reader.
  LineReader(const std::vector<std::string>& words, std::string* error) : m_Words(words), m_Error(error) {}

  bool done() const { return m_At >= m_Words.size(); }
  // Keeps the first error and returns false, so that a reader can end with "in.done() ||
  // in.fail(...)".
  bool fail(const std::string& why) {
    if (m_Error->empty()) *m_Error = why;
    return false;
  }
  bool number(int32_t& out) {
    // m_At starts at 1, behind the keyword, so there is a word before it to name here.
    if (done()) return fail("a number is missing after '" + m_Words[m_At - 1] + "'");
    const auto v = parse_number(m_Words[m_At]);
    if (!v) return fail("'" + m_Words[m_At] + "' is not a number");
    ++m_At;
    out = *v;
    return true;
  }
  // "KEY VALUE" where the key must stand.
  bool keyed(const char* key, int32_t& out) {
    if (done() || m_Words[m_At] != key) return fail(std::string("'") + key + "' expected");
    ++m_At;
    return number(out);
  }
  // "KEY VALUE..." when the key stands there; false with no error when not.
  bool optional_key(const char* key) {
    if (done() || m_Words[m_At] != key) return false;
    ++m_At;
    return true;
  }
  // Takes the rest of the line; an empty rest is accepted and adds nothing.
  bool numbers(std::vector<int32_t>& out) {
    while (!done()) {
      int32_t v;
      if (!number(v)) return false;
      out.push_back(v);
    }
    return true;
  }
  // Valid only while done() is false.
  const std::string& peek() const { return m_Words[m_At]; }
  void skip() { ++m_At; }

 private:
  const std::vector<std::string>& m_Words;
  std::string* m_Error;
  size_t m_At = 1;
};

// The rest of the line after its first word, without the comment.
std::string rest_of_line(const std::string& line, const std::string& key) {
  // Works on the raw line rather than on split words, so a name keeps its inner spaces: "picture
  // old map  # 640x480" with key "picture" gives "old map".
  std::string s = line.substr(0, line.find('#'));
  s = s.substr(s.find(key) + key.size());
  const size_t first = s.find_first_not_of(" \t\r");
  const size_t last = s.find_last_not_of(" \t\r");
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// A script given on its line: the instructions of the text form
// (tools/writers/scenes/script_text.h) separated by ';'.
bool read_script(const std::string& text, std::optional<SCRIPT_WORDS>& out, std::string* error) {
  if (out) {
    *error = "given twice";
    return false;
  }
  std::string lines = text;
  // The assembler expects one instruction a line, so its line numbers then count the instructions.
  std::replace(lines.begin(), lines.end(), ';', '\n');
  SCRIPT_TEXT_RESULT r = assemble_script(lines);
  if (!r.error.empty()) {
    // "line N: why" of the assembler names the instruction N of the line.
    const size_t colon = r.error.find(": ");
    const std::string why = colon == std::string::npos ? r.error : r.error.substr(colon + 2);
    const bool one = text.find(';') == std::string::npos;
    *error = "script: " + (one ? why : "instruction " + r.error.substr(5, colon - 5) + ": " + why);
    return false;
  }
  out = std::move(r.words);
  return true;
}

bool read_fade(LineReader& in, std::optional<FADE_SOURCE>& out) {
  // Filled locally, so out is set only once all three numbers were read.
  FADE_SOURCE f;
  if (!in.number(f.m_Target) || !in.number(f.m_Step) || !in.number(f.m_Interval)) return false;
  out = f;
  return true;
}

bool read_play(LineReader& in, bool long_form, CHANNEL_COMMAND_SOURCE& c) {
  c.m_Long = long_form;
  // Sample, pan, loops and pitch are required, in this order.
  if (!in.number(c.m_Sample) || !in.keyed("pan", c.m_Pan) || !in.keyed("loops", c.m_Loops) ||
      !in.keyed("pitch", c.m_Pitch))
    return false;
  int32_t v;
  // The optional parts have a fixed order as well: in "delay 5 volume 3" the word "volume" is
  // still left at the end and the line is refused.
  if (in.optional_key("volume")) {
    if (!in.number(v)) return false;
    c.m_Volume = v;
  }
  if (in.optional_key("delay")) {
    if (!in.number(v)) return false;
    c.m_Delay = v;
  }
  if (in.optional_key("pan-fade") && !read_fade(in, c.m_PanFade)) return false;
  if (in.optional_key("volume-fade") && !read_fade(in, c.m_VolumeFade)) return false;
  if (!in.done()) return in.fail("'" + in.peek() + "' is not part of a play command");
  return true;
}

bool read_at(LineReader& in, OBJECT_SOURCE& o) {
  if (!in.number(o.m_X) || !in.number(o.m_Y) || !in.keyed("depth", o.m_Depth)) return false;
  if (in.optional_key("hot")) {
    std::array<int32_t, 2> hot;
    if (!in.number(hot[0]) || !in.number(hot[1])) return false;
    o.m_Hot = hot;
  }
  return in.done() || in.fail("'" + in.peek() + "' is not part of 'at'");
}

// The words after the number may come in any order, unlike those of a play line.
bool read_type(LineReader& in, OBJECT_SOURCE& o) {
  if (!in.number(o.m_Type)) return false;
  while (!in.done()) {
    const std::string word = in.peek();
    in.skip();
    if (word == "random") {
      o.m_Random = true;
    } else if (word == "restore") {
      o.m_Restore = true;
    } else if (word == "pause") {
      o.m_Pause = true;
      // The frame count after "pause" is optional: "pause 12" sets it, while in "pause random" the
      // next word is no number and stays for the next round.
      if (!in.done() && parse_number(in.peek())) {
        int32_t frames;
        in.number(frames);
        o.m_PauseFrames = frames;
      }
    } else {
      return in.fail("'" + word + "' is not a type bit");
    }
  }
  return true;
}

bool read_sound(LineReader& in, SOUND_SOURCE& s) {
  if (!in.number(s.m_Sample) || !in.keyed("frame", s.m_Frame) || !in.keyed("volume", s.m_Volume) ||
      !in.keyed("pan", s.m_Pan) || !in.keyed("loops", s.m_Loops))
    return false;
  if (!in.optional_key("when")) return in.fail("'when' expected");
  if (in.done()) return in.fail("a direction is missing after 'when'");
  // A direction is stored as its index in WHEN_NAMES, so "backward" and 1 mean the same. Other
  // values can be given as numbers.
  for (int32_t i = 0; i < 3; ++i)
    if (in.peek() == WHEN_NAMES[i]) {
      in.skip();
      s.m_When = i;
      return in.done() || in.fail("'" + in.peek() + "' is not part of a sound");
    }
  return in.number(s.m_When) && (in.done() || in.fail("'" + in.peek() + "' is not part of a sound"));
}

// Exactly N numbers are required; fewer or more are an error. A repeated line replaces the earlier
// values.
template <size_t N>
bool read_array(LineReader& in, std::optional<std::array<int32_t, N>>& out) {
  std::array<int32_t, N> v;
  for (int32_t& x : v)
    if (!in.number(x)) return false;
  out = v;
  return in.done() || in.fail("more numbers than " + std::to_string(N));
}

bool read_single(LineReader& in, std::optional<int32_t>& out) {
  int32_t v;
  if (!in.number(v)) return false;
  out = v;
  return in.done() || in.fail("one number expected");
}

// What the lines of an object set, to tell the missing ones.
struct OBJECT_SEEN {
  bool m_At = false;
  bool m_Type = false;
};

bool read_object_line(const std::string& line, const std::string& key, LineReader& in, OBJECT_SOURCE& o, OBJECT_SEEN& seen,
                      std::string* error) {
  if (key == "at") {
    seen.m_At = true;
    return read_at(in, o);
  }
  if (key == "box") return read_array(in, o.m_Box);
  if (key == "label") return read_single(in, o.m_Label);
  if (key == "flags") return read_array(in, o.m_Flags);
  if (key == "type") {
    seen.m_Type = true;
    return read_type(in, o);
  }
  // Several "frames" lines add up, since the numbers are appended to the same list.
  if (key == "frames") return in.numbers(o.m_Frames);
  if (key == "table") {
    // A new table starts empty, so a second "table" line replaces the first, and one without
    // numbers still counts as a table.
    o.m_Table.emplace();
    return in.numbers(*o.m_Table);
  }
  if (key == "speed") return read_single(in, o.m_Speed);
  if (key == "sound") {
    // Each "sound" line adds another sound, in the order of the lines.
    o.m_Sounds.emplace_back();
    return read_sound(in, o.m_Sounds.back());
  }
  if (key == "click") return read_script(rest_of_line(line, key), o.m_Click, error);
  return in.fail("'" + key + "' is not an object line");
}

std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  // Splitting on whitespace also removes the carriage return of a line that ends in CR LF.
  std::istringstream in(line.substr(0, line.find('#')));
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}


// The script's instructions on one line, after a space; the disassembler's
// notes on bare words as the line's comment.
std::string script_text(const SCRIPT_WORDS& words) {
  // Notes are gathered apart and put after the last instruction, because '#' hides the rest of the
  // line from the parser.
  std::string s, notes;
  for (const SCRIPT_LINE& l : disassemble_script_lines(words)) {
    s += (s.empty() ? " " : "; ") + l.text;
    if (!l.note.empty()) notes += (notes.empty() ? "  # " : "; ") + l.note;
  }
  return s + notes;
}

void format_fade(std::string& s, const char* key, const std::optional<FADE_SOURCE>& f) {
  if (f) s += " " + std::string(key) + " " + std::to_string(f->m_Target) + " " + std::to_string(f->m_Step) + " " +
              std::to_string(f->m_Interval);
}

// Writes the optional parts in the order in which read_play looks for them.
std::string format_play(const CHANNEL_COMMAND_SOURCE& c) {
  std::string s = std::string(c.m_Long ? "play-2 " : "play ") + std::to_string(c.m_Sample) +
                  " pan " + std::to_string(c.m_Pan) + " loops " + std::to_string(c.m_Loops) + " pitch " +
                  std::to_string(c.m_Pitch);
  if (c.m_Volume) s += " volume " + std::to_string(*c.m_Volume);
  if (c.m_Delay) s += " delay " + std::to_string(*c.m_Delay);
  format_fade(s, "pan-fade", c.m_PanFade);
  format_fade(s, "volume-fade", c.m_VolumeFade);
  return s;
}

std::string numbers_text(const std::vector<int32_t>& values) {
  std::string s;
  for (int32_t v : values) s += " " + std::to_string(v);
  return s;
}

// The "at" and "type" lines are written for every object, as the parser demands both; the others
// appear only when their value is present.
std::string format_object(const OBJECT_SOURCE& o) {
  std::string s = "  object\n";
  s += "    at " + std::to_string(o.m_X) + " " + std::to_string(o.m_Y) + " depth " + std::to_string(o.m_Depth);
  if (o.m_Hot) s += " hot " + std::to_string((*o.m_Hot)[0]) + " " + std::to_string((*o.m_Hot)[1]);
  s += "\n";
  // The braces build a vector from the array's iterator pair, as numbers_text takes a vector.
  if (o.m_Box) s += "    box" + numbers_text({o.m_Box->begin(), o.m_Box->end()}) + "\n";
  if (o.m_Label) s += "    label " + std::to_string(*o.m_Label) + "\n";
  if (o.m_Flags) s += "    flags" + numbers_text({o.m_Flags->begin(), o.m_Flags->end()}) + "\n";
  s += "    type " + std::to_string(o.m_Type);
  if (o.m_Random) s += " random";
  if (o.m_Pause) s += " pause";
  // The count must directly follow "pause"; after "restore" the parser would refuse it as an
  // unknown type bit.
  if (o.m_PauseFrames) s += " " + std::to_string(*o.m_PauseFrames);
  if (o.m_Restore) s += " restore";
  s += "\n";
  if (!o.m_Frames.empty()) s += "    frames" + numbers_text(o.m_Frames) + "\n";
  if (o.m_Table) s += "    table" + numbers_text(*o.m_Table) + "\n";
  if (o.m_Speed) s += "    speed " + std::to_string(*o.m_Speed) + "\n";
  for (const SOUND_SOURCE& n : o.m_Sounds) {
    // Directions 0 to 2 are written by name and others as plain numbers, which read_sound accepts
    // too.
    s += "    sound " + std::to_string(n.m_Sample) + " frame " + std::to_string(n.m_Frame) + " volume " +
         std::to_string(n.m_Volume) + " pan " + std::to_string(n.m_Pan) + " loops " + std::to_string(n.m_Loops) +
         " when " + (n.m_When >= 0 && n.m_When < 3 ? WHEN_NAMES[n.m_When] : std::to_string(n.m_When)) + "\n";
  }
  if (o.m_Click) s += "    click" + script_text(*o.m_Click) + "\n";
  return s;
}

}  // namespace

std::optional<LOCATION_SOURCE> parse_scene_source(const std::string& text, std::string* error) {
  LOCATION_SOURCE loc;
  // Tells which kind of item the indented lines belong to; the item itself is the last one of the
  // current scene.
  enum { NONE, CHANNEL, OBJECT } open = NONE;
  // Runs parallel to the scene's m_Objects: both grow at an "object" line, and seen is cleared
  // when a scene starts.
  std::vector<OBJECT_SEEN> seen;  // of the current scene's objects
  std::string why;
  // Runs when the next scene starts and again at the end of the text, so an error names that later
  // line. Objects are counted from 0 within their scene.
  auto check_objects = [&]() -> bool {
    for (size_t i = 0; i < seen.size(); ++i) {
      if (!seen[i].m_At) why = "object " + std::to_string(i) + " has no 'at' line";
      else if (!seen[i].m_Type) why = "object " + std::to_string(i) + " has no 'type' line";
      else continue;
      return false;
    }
    return true;
  };
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counted before blank and comment lines are skipped, so that errors match the lines of the
    // text.
    ++number;
    const std::vector<std::string> words = split_words(line);
    if (words.empty()) continue;
    const std::string& key = words[0];
    LineReader in(words, &why);
    // Looked up afresh for each line, because adding a scene may move the earlier ones in memory.
    SCENE_SOURCE* scene = loc.m_Scenes.empty() ? nullptr : &loc.m_Scenes.back();
    bool ok = true;
    if (key == "bank") {
      const std::string name = rest_of_line(line, key);
      if (scene || loc.m_Bank)
        ok = in.fail("'bank' comes once, before the scenes");
      else if (name.empty())
        ok = in.fail("a name is missing");
      else
        loc.m_Bank = name;
    } else if (key == "scene") {
      int32_t n = 0;
      // The finished scene is checked first, while seen still describes its objects.
      ok = check_objects() && in.number(n) && (in.done() || in.fail("one number expected"));
      if (ok) {
        loc.m_Scenes.emplace_back().m_Number = n;
        seen.clear();
        // Without this, a "play" line right after the new "scene" line would look for a channel
        // that the scene does not have yet.
        open = NONE;
      }
    } else if (!scene) {
      ok = in.fail("'" + key + "' before the first scene");
    } else if (key == "picture" || key == "shapes") {
      std::string& name = key == "picture" ? scene->m_Picture : scene->m_Shapes;
      const std::string given = rest_of_line(line, key);
      if (!name.empty())
        ok = in.fail("given twice");
      else if (given.empty())
        ok = in.fail("a name is missing");
      else
        name = given;
    } else if (key == "intro" || key == "film") {
      ok = read_script(rest_of_line(line, key), key == "intro" ? scene->m_Intro : scene->m_Film, &why);
    } else if (key == "channel") {
      int32_t start = 0;
      ok = in.number(start) && (in.done() || in.fail("one number expected"));
      if (ok) {
        scene->m_Channels.emplace_back().m_Start = start;
        open = CHANNEL;
      }
    } else if (key == "play" || key == "play-2") {
      // An "object" line closes the channel, so later commands need a new "channel" line.
      if (open != CHANNEL) {
        ok = in.fail("'" + key + "' outside a channel");
      } else {
        CHANNEL_COMMAND_SOURCE c;
        ok = read_play(in, key == "play-2", c);
        scene->m_Channels.back().m_Commands.push_back(c);
      }
    } else if (key == "object") {
      ok = in.done() || in.fail("nothing may follow 'object'");
      scene->m_Objects.emplace_back();
      seen.emplace_back();
      open = OBJECT;
    } else if (open == OBJECT) {
      ok = read_object_line(line, key, in, scene->m_Objects.back(), seen.back(), &why);
    } else {
      ok = in.fail("'" + key + "' is not a scene line");
    }
    if (!ok) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
  }
  // The last scene has no successor to trigger its check, so it is made here.
  if (!check_objects()) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  }
  return loc;
}

// The notes end up only in comments, so they do not change what the text parses to.
std::string format_scene_source(const LOCATION_SOURCE& source, const SCENE_SOURCE_NOTES& notes) {
  std::string s;
  if (source.m_Bank) {
    s += "bank " + *source.m_Bank;
    if (notes.m_BankEntries) s += "  # " + std::to_string(*notes.m_BankEntries) + " entries";
    s += "\n";
  }
  for (size_t i = 0; i < source.m_Scenes.size(); ++i) {
    const SCENE_SOURCE& scene = source.m_Scenes[i];
    char number[16];
    // The comment shows the number padded to four digits: scene 12 is written as "scene 12  # FORM
    // 0012".
    std::snprintf(number, sizeof number, "%04d", scene.m_Number);
    s += "\nscene " + std::to_string(scene.m_Number) + "  # FORM " + number + "\n";
    if (scene.m_Film) s += "  film" + script_text(*scene.m_Film) + "\n";
    if (!scene.m_Picture.empty()) {
      s += "  picture " + scene.m_Picture;
      // The note lists are indexed by scene and may be shorter than the scene list or have gaps;
      // the comment is then left out.
      if (i < notes.m_PictureSizes.size() && notes.m_PictureSizes[i])
        s += "  # " + std::to_string((*notes.m_PictureSizes[i])[0]) + "x" +
             std::to_string((*notes.m_PictureSizes[i])[1]);
      s += "\n";
    }
    if (!scene.m_Shapes.empty()) {
      s += "  shapes " + scene.m_Shapes;
      if (i < notes.m_ShapeCounts.size() && notes.m_ShapeCounts[i])
        s += "  # " + std::to_string(*notes.m_ShapeCounts[i]) + " shapes";
      s += "\n";
    }
    if (scene.m_Intro) s += "  intro" + script_text(*scene.m_Intro) + "\n";
    // Each channel is followed by its own commands, since the parser adds a command to the latest
    // channel.
    for (const CHANNEL_SOURCE& c : scene.m_Channels) {
      s += "  channel " + std::to_string(c.m_Start) + "\n";
      for (const CHANNEL_COMMAND_SOURCE& command : c.m_Commands) s += "    " + format_play(command) + "\n";
    }
    for (const OBJECT_SOURCE& o : scene.m_Objects) s += format_object(o);
  }
  return s;
}

}  // namespace ves::tools
