/*
 * Plays a timed script of input into the input state, the main window's messages, the disc drive
 * and the fault hooks. The script is parsed once into g_events, in time order, and does not change
 * after that, so the playing thread reads it without a lock. start_input_script loads it if that
 * has not happened yet, applies the events already due on the calling thread and hands the rest to
 * a thread that sleeps until each one's time. A script that cannot be read or parsed ends the
 * process with exit code 2.
 */
#include "platform/os/input_script.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/display/faults.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/input_state.h"
#include "platform/os/process.h"
#include "platform/os/thread.h"
#include "platform/os/window.h"

namespace ves::os {
namespace {

// Accepts an optional sign, then decimal or 0x digits, and needs the whole string to be used. The
// base is chosen here, not by strtoll, so "010" is 10 and not octal, and "-0x10" is -16.
bool parse_int(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  const char* p = s.c_str();
  char* end = nullptr;
  const bool neg = *p == '-';
  const char* digits = neg || *p == '+' ? p + 1 : p;
  int base = 10;
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits += 2;
  }
  // strtoll would skip leading blanks and take a second sign; requiring a digit here refuses
  // "--5". A hex letter in a decimal number gets past this test but stops strtoll, and the check
  // of end then refuses it.
  if (!std::isxdigit(static_cast<unsigned char>(*digits))) return false;
  errno = 0;
  long long v = std::strtoll(digits, &end, base);
  if (*end || errno) return false;
  out = neg ? -v : v;
  return true;
}

// out is written only on success. The narrowing loses nothing as long as the bounds passed in fit
// 32 bits.
bool in_range(const std::string& s, int64_t lo, int64_t hi, int32_t& out) {
  int64_t v;
  if (!parse_int(s, v) || v < lo || v > hi) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool up_down(const std::string& s, int32_t& out) {
  if (s == "down") out = 1;
  else if (s == "up") out = 0;
  else return false;
  return true;
}

bool name_ok(const std::string& s) {
  if (s.empty() || s == "." || s == "..") return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

// One line's words after the time; false when they make no event.
bool parse_event(const std::vector<std::string>& w, SCRIPT_EVENT& e) {
  using K = SCRIPT_EVENT::Kind;
  const size_t n = w.size();
  if (n == 0) return false;
  // Each form tests its exact word count, so a stray extra word makes the line a bad event. A
  // failed match may leave e partly filled, and the caller must drop it.
  const std::string& v = w[0];
  if (v == "close" && n == 1) { e.kind = K::Close; return true; }
  if (v == "focus" && n == 2 && w[1] == "lost") { e.kind = K::FocusLost; return true; }
  if (v == "focus" && n == 2 && w[1] == "gained") { e.kind = K::FocusGained; return true; }
  if (v == "shot" && n == 2 && name_ok(w[1])) { e.kind = K::Shot; e.name = w[1]; return true; }
  if (v == "key" && n == 3) {
    e.kind = K::Key;
    return in_range(w[1], 0, 255, e.a) && up_down(w[2], e.b);
  }
  if (v == "mouse" && n == 4 && w[1] == "move") {
    e.kind = K::MouseMove;
    return in_range(w[2], -100000, 100000, e.a) && in_range(w[3], -100000, 100000, e.b);
  }
  if (v == "mouse" && n == 3 && (w[1] == "down" || w[1] == "up")) {
    e.kind = K::MouseButton;
    e.b = w[1] == "down";
    return in_range(w[2], 0, 3, e.a);
  }
  if (v == "joy" && n == 4 && w[1] == "button") {
    e.kind = K::JoyButton;
    return in_range(w[2], 0, 31, e.a) && up_down(w[3], e.b);
  }
  if (v == "joy" && n == 3) {
    e.kind = K::JoyAxis;
    // An axis goes by letter or number: "joy y 32768" and "joy 1 32768" both give a = 1 and b =
    // 32768.
    if (w[1] == "x") e.a = 0;
    else if (w[1] == "y") e.a = 1;
    else if (w[1] == "z") e.a = 2;
    else if (!in_range(w[1], 0, 2, e.a)) return false;
    return in_range(w[2], 0, 65535, e.b);
  }
  if (v == "fail" && n == 3 && w[1] == "restore" && w[2] == "front") { e.kind = K::FailRestoreFront; return true; }
  if (v == "fail" && n == 3 && w[1] == "restore" && w[2] == "back") { e.kind = K::FailRestoreBack; return true; }
  if (v == "fail" && n == 2 && w[1] == "display") { e.kind = K::FailDisplay; return true; }
  if (v == "fail" && n == 3 && w[1] == "write" && (w[2] == "full" || w[2] == "denied")) {
    e.kind = K::FailWrite;
    // The event carries the errno itself, which apply_script_event passes on to fail_next_write.
    e.a = w[2] == "full" ? ENOSPC : EACCES;
    return true;
  }
  if (v == "lose" && n == 2 && w[1] == "surfaces") { e.kind = K::LoseSurfaces; return true; }
  if (v == "disc" && n == 2) {
    e.kind = K::Disc;
    return in_range(w[1], 0, 9, e.a);
  }
  return false;
}

std::vector<SCRIPT_EVENT> g_events;
std::once_flag g_loaded;
std::once_flag g_started;
Thread g_thread;

}  // namespace

bool parse_input_script(const std::string& text, std::vector<SCRIPT_EVENT>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  int64_t last = 0;
  while (std::getline(in, line)) {
    ++number;
    // A '#' starts a comment anywhere on the line; without one, find returns npos and the whole
    // line is kept.
    std::string body = line.substr(0, line.find('#'));
    std::istringstream words(body);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    SCRIPT_EVENT e;
    // Blank and comment lines are counted too, so the number in a message matches the file.
    e.line = number;
    int64_t ms;
    auto fail = [&](const char* why) {
      // A script with CRLF line ends parses, as the carriage return counts as white space between
      // words. It is removed here to keep it out of the message.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      error = "line " + std::to_string(number) + ": " + why + ": " + line;
      return false;
    };
    // parse_int would take "+5" and "-0", so a signed time is refused by its first character.
    if (!parse_int(w[0], ms) || ms < 0 || w[0][0] == '-' || w[0][0] == '+') return fail("bad time");
    // Equal times are allowed, and such events run in the order of their lines.
    if (ms < last) return fail("time goes back");
    last = ms;
    e.ms = ms;
    if (!parse_event(std::vector<std::string>(w.begin() + 1, w.end()), e)) return fail("bad event");
    // Events are appended as they are read, so after a later bad line out still holds those before
    // it.
    out.push_back(std::move(e));
  }
  return true;
}

void apply_script_event(const SCRIPT_EVENT& e) {
  using K = SCRIPT_EVENT::Kind;
  switch (e.kind) {
    case K::Close: post_message(main_platform_window(), WM_CLOSE, 0, 0); break;
    case K::FocusLost:
      // The state changes before the message is posted, so whoever handles the message finds the
      // new focus already set.
      input::set_focus(false);
      post_message(main_platform_window(), WM_ACTIVATEAPP, 0, 0);
      break;
    case K::FocusGained:
      input::set_focus(true);
      post_message(main_platform_window(), WM_ACTIVATEAPP, 1, 0);
      break;
    case K::Shot: dd::write_shot(e.name); break;
    case K::Key: input::set_key(static_cast<uint8_t>(e.a), e.b != 0); break;
    case K::MouseMove: input::add_mouse_motion(e.a, e.b); break;
    case K::MouseButton: input::set_mouse_button(e.a, e.b != 0); break;
    case K::JoyAxis: input::set_joy_axis(e.a, static_cast<uint32_t>(e.b)); break;
    case K::JoyButton: input::set_joy_button(e.a, e.b != 0); break;
    case K::FailRestoreFront: dd::inject_fault(dd::Fault::RestoreFront); break;
    case K::FailRestoreBack: dd::inject_fault(dd::Fault::RestoreBack); break;
    case K::FailDisplay: dd::inject_fault(dd::Fault::Display); break;
    case K::LoseSurfaces: dd::inject_fault(dd::Fault::LoseSurfaces); break;
    case K::Disc: files::insert_disc(e.a); break;
    case K::FailWrite: files::fail_next_write(0, e.a); break;
  }
}

void load_input_script() {
  // Callers that arrive during the load wait for it to finish. With no script named, g_events
  // stays empty and nothing is played.
  std::call_once(g_loaded, [] {
    const char* path = std::getenv("VESSARION_INPUT");
    if (!path || !*path) return;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
      std::fprintf(stderr, "vessarion: cannot read the input script %s\n", path);
      exit_process(2);
    }
    std::stringstream text;
    text << f.rdbuf();
    std::string error;
    if (!parse_input_script(text.str(), g_events, error)) {
      std::fprintf(stderr, "vessarion: input script %s %s\n", path, error.c_str());
      exit_process(2);
    }
    for (const SCRIPT_EVENT& e : g_events)
      if (e.kind == SCRIPT_EVENT::Kind::JoyAxis || e.kind == SCRIPT_EVENT::Kind::JoyButton) {
        input::set_joystick_count(1);  // a script that moves a joystick has one from the start
        break;
      }
  });
}

void start_input_script() {
  load_input_script();
  std::call_once(g_started, [] {
    size_t first = 0;
    // The time is read once. Events at 0 ms are thus applied before this function returns, and one
    // that falls due during the loop goes to the thread, whose sleep for it ends at once.
    const int64_t now = now_us();
    while (first < g_events.size() && g_events[first].ms * 1000 <= now) apply_script_event(g_events[first++]);
    if (first == g_events.size()) return;
    // first is captured by value because the thread outlives this call.
    g_thread = start_thread([first] {
      for (size_t i = first; i < g_events.size(); ++i) {
        // Deadlines are absolute, so the time spent applying events does not add up: events at 100
        // and 250 ms wait for 100000 and 250000 microseconds.
        sleep_until_us(g_events[i].ms * 1000);
        apply_script_event(g_events[i]);
      }
    }, 65536, "input script");
  });
}

}  // namespace ves::os
