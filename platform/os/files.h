// The file layer: the game's current directory and the resolver that every
// open of a data file goes through.
//
// Data names come with Windows separators and in any case. The resolver maps
// '\' to '/', matches each component without regard to case, and refuses a
// name that is absolute, carries a drive letter or climbs out with "..".
// The current directory is a variable of this layer, never the process's
// working directory.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace ves::files {

// Makes a directory current. Absolute paths (from the settings file) are
// taken as they are, relative ones from the current directory; every
// component is matched without regard to case. False when it is no directory.
bool set_current_dir(std::string_view path);

// The current directory, absolute, without a trailing separator.
std::string current_dir();

// True when a name from data may be opened: not empty, not absolute, no drive
// letter, no ".." component.
bool name_allowed(std::string_view name);

// Resolves a data name against the current directory. With must_exist the
// whole name has to match an existing file or directory; without it the last
// component may be new (it is then used as given). Empty when refused or not
// found.
std::optional<std::string> resolve(std::string_view name, bool must_exist = true);

// Resolves a host path (absolute or relative to the current directory, as the
// settings file holds them) component by component without regard to case.
std::optional<std::string> resolve_host(std::string_view path, bool must_exist = true);

// fopen through the resolver. A mode starting with 'r' needs the file to
// exist; 'w' and 'a' create it in an existing directory. Null when refused or
// not found, with errno set.
std::FILE* open(std::string_view name, const char* mode);

// Writes a whole file safely: a temporary file in the same directory, flushed
// and synced, then renamed over the name. False on any failure, in which case
// the old file is untouched.
bool write_atomic(std::string_view name, std::string_view bytes);

// Test hook: the next write_atomic fails. With ENOSPC (the default) it fails
// as a full disk would, after writing the given number of bytes to its
// temporary file; with any other errno (EACCES: a refused directory) the
// temporary file cannot be made at all. Negative cancels a failure not yet
// taken.
void fail_next_write(int64_t after_bytes, int error = ENOSPC);

// The disc drive of tests: VESSARION_DRIVE names a directory that stands for
// the drive (the settings' cd_path points at it). Inserting disc n makes it a
// link to the directory "disc<n>" beside it; 0 leaves the drive empty. False
// when VESSARION_DRIVE is not set or the link cannot be made.
bool insert_disc(int n);

}  // namespace ves::files
