/*
 * Thin wrappers over the file layer; a null path gives 0 without reaching it.
 */
#include "engine/core/directories.h"

#include "platform/os/files.h"

int change_dir(const char* path) { return path && ves::files::set_current_dir(path) ? 1 : 0; }

std::string get_current_dir() { return ves::files::current_dir(); }
