/*
 * Turns names into host paths by matching them one component at a time against the directories on
 * disk, then opens or replaces files there. Data names go through resolve, which applies
 * name_allowed first; resolve_host also accepts absolute paths and "..". Both finish in walk,
 * starting from g_current for relative names. g_lock guards that directory, while the write
 * failure hook has a lock of its own.
 */
#include "platform/os/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ves::files {
namespace {

std::mutex g_lock;
std::string g_current;  // empty until first use: then the process's start directory

std::string start_dir() {
  char buf[4096];
  if (getcwd(buf, sizeof buf)) return buf;
  return "/";
}

// The caller must hold g_lock, since the first call may fill in g_current.
std::string current_locked() {
  if (g_current.empty()) g_current = start_dir();
  return g_current;
}

bool is_dir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

// Folds ASCII letters alone, whatever the locale; other bytes have to match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool same_nocase(std::string_view a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Finds the entry of dir named comp, exactly or else without regard to case.
std::optional<std::string> match_component(const std::string& dir, std::string_view comp) {
  // The exact spelling is tried first, which saves listing the directory and settles the choice
  // when names differ only in case. Without an exact match, the first fit in readdir's order wins.
  std::string exact = dir + (dir.size() > 0 && dir.back() == '/' ? "" : "/") + std::string(comp);
  if (exists(exact)) return exact;
  DIR* d = opendir(dir.empty() ? "/" : dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = readdir(d)) {
    if (same_nocase(comp, e->d_name)) {
      // The path takes the spelling found on disk: "DATA" becomes "data" if that is the entry's
      // name.
      found = dir + (dir.back() == '/' ? "" : "/") + e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

// The parts are views into the string behind s, so callers keep that string in a local for as long
// as they use them. Empty and "." components are dropped: "a//./b/" gives "a" and "b".
std::vector<std::string_view> split(std::string_view s) {
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find('/', i);
    if (j == std::string_view::npos) j = s.size();
    std::string_view c = s.substr(i, j - i);
    if (!c.empty() && c != ".") parts.push_back(c);
    i = j + 1;
  }
  return parts;
}

std::string slashes(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c == '\\') c = '/';
  return r;
}

// Walks the components below base; the last may be new unless must_exist.
std::optional<std::string> walk(std::string base, const std::vector<std::string_view>& parts,
                                bool must_exist) {
  for (size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    if (parts[i] == "..") {
      // The step up works on the text of the path: "/a/b" becomes "/a", and both "/a" and "/"
      // become "/". Above a symbolic link it therefore leads to the directory holding the link,
      // not to the parent of its target.
      size_t cut = base.find_last_of('/');
      base = cut == 0 || cut == std::string::npos ? "/" : base.substr(0, cut);
      continue;
    }
    auto m = match_component(base, parts[i]);
    if (!m) {
      // A missing directory in the middle always fails. For a new file "SAVE/New.dat" beside an
      // existing "save", the result ends in "save/New.dat": the found part is respelled and the
      // new part is kept as given.
      if (last && !must_exist) {
        return base + (base.back() == '/' ? "" : "/") + std::string(parts[i]);
      }
      return std::nullopt;
    }
    base = *m;
  }
  return base;
}

}  // namespace

bool name_allowed(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::string s = slashes(name);
  for (auto c : split(s))
    if (c == "..") return false;
  return true;
}

std::optional<std::string> resolve(std::string_view name, bool must_exist) {
  if (!name_allowed(name)) return std::nullopt;
  std::string s = slashes(name);
  auto parts = split(s);
  // A name such as "." passes name_allowed but has no components left, so it is refused here
  // instead of resolving to the current directory.
  if (parts.empty()) return std::nullopt;
  return walk(current_dir(), parts, must_exist);
}

std::optional<std::string> resolve_host(std::string_view path, bool must_exist) {
  if (path.empty()) return std::nullopt;
  std::string s = slashes(path);
  if (s.size() >= 2 && s[1] == ':') return std::nullopt;  // a drive letter means nothing here
  std::string base = s[0] == '/' ? "/" : current_dir();
  return walk(base, split(s), must_exist);
}

bool set_current_dir(std::string_view path) {
  // The path is kept as named, links not followed: a drive whose disc is
  // changed shows the new disc's files.
  auto r = resolve_host(path, true);
  if (!r || !is_dir(*r)) return false;
  // Locked only now because resolve_host takes g_lock itself, through current_dir, for a relative
  // path, and std::mutex cannot be locked twice by one thread.
  std::lock_guard<std::mutex> g(g_lock);
  g_current = *r;
  return true;
}

std::string current_dir() {
  std::lock_guard<std::mutex> g(g_lock);
  return current_locked();
}

std::FILE* open(std::string_view name, const char* mode) {
  bool reading = mode[0] == 'r';
  auto r = resolve(name, reading);
  if (!r) {
    // EACCES marks a name the rules refuse, ENOENT an allowed name that was not found.
    errno = name_allowed(name) ? ENOENT : EACCES;
    return nullptr;
  }
  return std::fopen(r->c_str(), mode);
}

namespace {

// The next write's failure, taken once: bytes written first (-1: none) and
// the errno it fails with.
struct WRITE_FAILURE {
  int64_t after = -1;
  int error = 0;
};
std::mutex write_failure_lock;
WRITE_FAILURE write_failure;

WRITE_FAILURE take_write_failure() {
  std::lock_guard<std::mutex> hold(write_failure_lock);
  // Taking the failure resets it under the same lock, so it hits one write.
  return std::exchange(write_failure, WRITE_FAILURE{});
}

}  // namespace

void fail_next_write(int64_t after_bytes, int error) {
  std::lock_guard<std::mutex> hold(write_failure_lock);
  write_failure = {after_bytes, error};
}

bool write_atomic(std::string_view name, std::string_view bytes) {
  auto r = resolve(name, false);
  if (!r) return false;
  // Taken after the name has resolved, so a write that fails to resolve leaves the failure armed
  // for the next one.
  const WRITE_FAILURE failure = take_write_failure();
  const int64_t fail_after = failure.after;
  if (fail_after >= 0 && failure.error != ENOSPC) {
    errno = failure.error;  // as a directory that refuses new files
    return false;
  }
  // The temporary file sits beside the target because rename cannot cross file systems. mkstemp
  // replaces the X characters in place, so tmp then holds the real name for the rename or the
  // unlink.
  std::string tmp = *r + ".tmpXXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  // mkstemp creates the file readable by its owner alone, and the rename would carry that mode
  // over to the target.
  fchmod(fd, 0644);
  const char* p = bytes.data();
  size_t left = bytes.size();
  int error = 0;  // the first failure's errno
  // With a failure set after 10 bytes and 100 to write, just 10 go out before ENOSPC is reported
  // below. A limit beyond the size writes everything and still fails.
  if (fail_after >= 0 && size_t(fail_after) < left) left = size_t(fail_after);
  // write may accept fewer bytes than asked or be interrupted by a signal, so the loop goes on
  // from where it stopped.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    p += n;
    left -= size_t(n);
  }
  if (!error && fail_after >= 0) error = ENOSPC;
  // Synced before the rename, so the name is not switched to contents that failed to reach the
  // disk.
  if (!error && fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && std::rename(tmp.c_str(), r->c_str()) != 0) error = errno;
  if (!error) return true;
  ::unlink(tmp.c_str());
  // The unlink may change errno, so the first failure is put back for the caller.
  errno = error;
  return false;
}

bool insert_disc(int n) {
  const char* drive = std::getenv("VESSARION_DRIVE");
  if (!drive || !*drive) return false;
  // Trailing slashes have to go, because the cut below must fall just before the drive's own name.
  // With the drive at "/t/drive/" and n = 2, "/t/drive" becomes a link to "/t/disc2".
  std::string path = drive;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  ::unlink(path.c_str());
  if (n <= 0) return true;
  size_t cut = path.find_last_of('/');
  std::string target = "disc" + std::to_string(n);
  if (cut != std::string::npos) target = path.substr(0, cut + 1) + target;
  return ::symlink(target.c_str(), path.c_str()) == 0;
}

}  // namespace ves::files
