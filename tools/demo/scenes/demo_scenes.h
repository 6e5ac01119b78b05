// The demo's planet scenes: SETS.IFF on each disc, written from the readable
// sources sets_*.txt beside this file with the pictures, shapes and sounds
// made here.
#pragma once

#include <map>
#include <string>

#include "tools/writers/containers/byte_writer.h"

namespace ves::demo {

// The pictures (NAME.picture: BASE bytes) and shape sets (NAME.shapes: GRAF
// bytes) the sources name.
std::map<std::string, tools::Bytes> demo_scene_art();

// The spaceport's sound bank (FATF): 0 wind (ADPCM), 1 a chime, 2 a door's
// hiss (8-bit), 3 a radar's beep, 4 a servo, 5 a neon hum that loops.
tools::Bytes demo_spaceport_bank();

}  // namespace ves::demo
