/*
 * Translates music cue scripts between text lines and flat lists of 32-bit words. The assembler
 * strips a line's comment, splits it on white space, converts the operands and then picks the
 * command by name and operand count. The disassembler walks the words, choosing a command by its
 * number and by whether enough words follow. Both must agree on each command's word count, or a
 * round trip would change the script.
 */
#include "tools/writers/sound/music_script.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace ves::tools {

static bool parse_number(const std::string& s, int32_t& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 0);
  // *end refuses trailing characters such as 12x, errno an overflow of long long, and the
  // comparisons whatever does not fit 32 bits.
  if (*end || errno || v < INT32_MIN || v > INT32_MAX) return false;
  out = int32_t(v);
  return true;
}

MUSIC_SCRIPT_RESULT assemble_music_script(const std::string& text) {
  MUSIC_SCRIPT_RESULT r;
  std::istringstream in(text);
  std::string line;
  int line_no = 0;
  auto fail = [&](const std::string& what) {
    // Words already assembled are dropped, so a failed result holds only the error.
    r.words.clear();
    r.error = "line " + std::to_string(line_no) + ": " + what;
    return r;
  };
  while (std::getline(in, line)) {
    ++line_no;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    std::vector<std::string> tok;
    for (std::string t; ls >> t;) tok.push_back(t);
    if (tok.empty()) continue;
    const std::string& op = tok[0];
    std::vector<int32_t> args;
    for (size_t i = 1; i < tok.size(); ++i) {
      // Skipped here so that only numbers reach args; the counts tested below refuse a bind
      // without its two numbers.
      if (op == "control" && i == 4 && tok[i] == "bind") continue;
      int32_t v;
      if (!parse_number(tok[i], v)) return fail("not a number: " + tok[i]);
      args.push_back(v);
    }
    auto want = [&](size_t n) { return args.size() == n; };
    if (op == "track" && want(1)) {
      r.words.insert(r.words.end(), {1, args[0]});
    } else if (op == "volume" && want(1)) {
      r.words.insert(r.words.end(), {2, args[0]});
    } else if (op == "control" && want(3) && tok.size() == 4) {
      r.words.insert(r.words.end(), {3, args[0], args[1], args[2], -1, 0});
    } else if (op == "control" && want(5) && tok.size() == 7 && tok[4] == "bind") {
      r.words.insert(r.words.end(), {3, args[0], args[1], args[2], args[3], args[4]});
    } else if (op == "message" && want(3)) {
      r.words.insert(r.words.end(), {4, args[0], args[1], args[2]});
    } else if (op == "start" && want(0)) {
      r.words.push_back(666);
    } else if (op == "word" && want(1)) {
      r.words.push_back(args[0]);
    } else {
      return fail("bad command: " + line);
    }
  }
  return r;
}

std::string disassemble_music_script(const std::vector<int32_t>& w) {
  std::ostringstream out;
  size_t i = 0;
  // i is below w.size() in the loop, so the subtraction cannot wrap. A command cut short falls to
  // the word branch: 3 1 7 gives word 3, then track 7, which assembles to the same words.
  auto has = [&](size_t n) { return w.size() - i > n; };
  while (i < w.size()) {
    const int32_t c = w[i];
    if (c == 1 && has(1)) {
      out << "track " << w[i + 1] << '\n';
      i += 2;
    } else if (c == 2 && has(1)) {
      out << "volume " << w[i + 1] << '\n';
      i += 2;
    } else if (c == 3 && has(5)) {
      out << "control " << w[i + 1] << ' ' << w[i + 2] << ' ' << w[i + 3];
      // Left out only for -1 0, the pair the assembler fills in itself.
      if (w[i + 4] != -1 || w[i + 5] != 0) out << " bind " << w[i + 4] << ' ' << w[i + 5];
      out << '\n';
      i += 6;
    } else if (c == 4 && has(3)) {
      out << "message ";
      if (w[i + 1] >= 0 && w[i + 1] <= 255)
        out << "0x" << std::hex << w[i + 1] << std::dec;
      else
        out << w[i + 1];
      out << ' ' << w[i + 2] << ' ' << w[i + 3] << '\n';
      i += 4;
    } else if (c == 666) {
      out << "start\n";
      i += 1;
    } else {
      out << "word " << c << '\n';
      i += 1;
    }
  }
  return out.str();
}

}  // namespace ves::tools
