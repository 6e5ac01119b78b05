// The directory helpers: the game switches the file layer's current
// directory between the install and disc paths before opening files.
#pragma once

#include <string>

// Makes the path the current directory; 1 on success, 0 when it is none.
int change_dir(const char* path);

// The current directory, without a trailing separator.
std::string get_current_dir();
